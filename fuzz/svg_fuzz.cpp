// Art files: the checks in front of the SVG library (size, entities, pivot and
// density hints) and the rasterising itself at a small scale.
#include "FuzzSupport.h"

#include "engine/render/RasterCache.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    // Fuzzed art must not fill the player's raster cache.
    static bool offDisk = [] {
        Engine::RasterCache::SetEnabled(false);
        return true;
    }();
    (void)offDisk;
    // Pixels are drawn only when asked for: ask, so the rasterising is fuzzed too.
    Fuzz::Refusable(
        [&] { (void)Engine::Texture::FromSvgText(Fuzz::Text(data, size), "fuzz.svg", 0.25f)->Surface(); });
    return 0;
}
