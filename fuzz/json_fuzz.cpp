// The JSON reader every content and data file goes through: any bytes parse or are
// refused with a ContentError, in time linear in their length, never nested deeper
// than the limit.
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Refusable([&] {
        nlohmann::json doc = Engine::ParseJson(Fuzz::Text(data, size), "fuzz.json", {.maxDepth = 16});
        (void)Engine::HasVersion(doc, 1);
    });
    return 0;
}
