// Raster cache entries read back from the user cache dir: any bytes give either no
// surface (the art is drawn afresh) or a surface of the size the entry's header gives.
#include "FuzzSupport.h"

#include "engine/render/RasterCache.h"

#include <SDL.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    const Engine::RasterCache::Key key = Engine::RasterCache::KeyOf("<svg/>", 1.0f, 0, 0, false, false);
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.raster", static_cast<unsigned long long>(key.hash));
    auto file = Fuzz::ScratchFile(Fuzz::Text(data, size), name);
    Engine::RasterCache::SetDir(file.parent_path());
    if (SDL_Surface* s = Engine::RasterCache::Load(key)) {
        if (s->w < 1 || s->h < 1 || s->format->format != SDL_PIXELFORMAT_ARGB8888)
            std::abort();
        SDL_FreeSurface(s);
    }
    return 0;
}
