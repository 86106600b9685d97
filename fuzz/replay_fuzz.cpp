// Replay files (--replay): read from a file as the game does.
#include "FuzzSupport.h"

#include "app/Replay.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Refusable(
        [&] { (void)App::Replay::Load(Fuzz::ScratchFile(Fuzz::Text(data, size), "replay.json")); });
    return 0;
}
