#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

struct SDL_Surface;

namespace Engine {

/// Rasterised art kept on disk between runs, so a start does not parse and draw every
/// SVG again. An entry is keyed by the SVG's content and the raster asked of it (scale or
/// exact size, mirroring); it holds the pixels with a checksum, and a damaged or foreign
/// entry is ignored (and rewritten by the next store). The folder is --cache-dir, else
/// $ROACH_CACHE_DIR, else the user cache dir ($XDG_CACHE_HOME or ~/.cache, then
/// RoachRelay/raster). Failing to read or write it only costs the time saved.
/// Any thread may load and store, one caller at a time per key; entries are written
/// atomically. SetDir and SetEnabled only while nothing loads or stores.
namespace RasterCache {

struct Key {
    std::uint64_t hash = 0;
};

/// A raster's mirroring in one number, as rasters are keyed (on disk and on the device):
/// bit 0 mirrored in x, bit 1 in y, bit 2 transposed.
constexpr int FlipBits(bool flipX, bool flipY, bool transpose) {
    return (flipX ? 1 : 0) | (flipY ? 2 : 0) | (transpose ? 4 : 0);
}

/// The key of `svg` rasterised as described (`width`/`height` 0: by `scale`).
Key KeyOf(std::string_view svg, float scale, int width, int height, bool flipX, bool flipY,
          bool transpose = false);

/// The cached pixels (ARGB8888, straight alpha, blend mode set) or null.
SDL_Surface* Load(Key key);
/// Whether the raster's size is known, and what it is, without reading pixels: from a
/// size entry (StoreSize) or the header of a pixel entry of the right length (Load still
/// checks its pixels).
bool Peek(Key key, int& width, int& height);
/// Keeps only the size of the raster under `key`, for art measured but not drawn.
void StoreSize(Key key, int width, int height);
/// Keeps the pixels of `surface` (ARGB8888) under `key`.
void Store(Key key, const SDL_Surface* surface);

/// Uses this folder from now on (empty: back to the default).
void SetDir(std::filesystem::path dir);
std::filesystem::path Dir();
/// Off: neither read nor written (on by default).
void SetEnabled(bool enabled);

} // namespace RasterCache
} // namespace Engine
