// The level list (content/levels.json).
#include "FuzzSupport.h"

#include "level/LevelsConfig.h"

// Parse gets its own std::string copy of the input, and the parsed list is thrown away.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Refusable([&] {
        (void)Gameplay::Game::LevelsConfig::Parse(std::string(Fuzz::Text(data, size)), "fuzz-levels.json");
    });
    return 0;
}
