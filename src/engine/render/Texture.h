#pragma once

#include "engine/render/RasterCache.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

struct SDL_Surface;

namespace Engine {

/// Pixels of one piece of art, rasterised once from SVG. Immutable after loading and
/// shared by every sprite that shows it; the Renderer uploads it to the screen device
/// on first use. Pixels are SDL ARGB8888 with straight (not premultiplied) alpha. The
/// art is read and checked when the texture is made, which gives its size; its pixels
/// are read from the disk cache (RasterCache), or drawn, only when first asked for: most
/// art is drawn from rasters of its size on screen and never needs its own. Main thread
/// only once made.
class Texture : public std::enable_shared_from_this<Texture> {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Rasterises an SVG file at `scale` times its own size (its width/height in px,
    /// else its viewBox). Throws ContentError naming the file when it is missing, too
    /// large, not SVG, or has no size.
    static std::shared_ptr<const Texture> LoadSvg(const std::filesystem::path& file, float scale = 1);
    /// The same from SVG text; `source` names it in errors.
    static std::shared_ptr<const Texture> FromSvgText(std::string_view svg, std::string_view source,
                                                      float scale = 1);

    /// The same art rasterised afresh at another scale (pixels per SVG pixel), for
    /// drawing at a screen density without resampling. Throws ContentError like FromSvgText.
    std::shared_ptr<const Texture> Rasterise(float scale) const;
    /// The same art rasterised to exactly `width` x `height` pixels (stretched a
    /// fraction of a pixel where the aspect differs), mirrored as asked, so a sprite
    /// drawn at that size is copied 1:1. `transpose` lays the picture's rows along the
    /// raster's columns (a quarter turn, with a mirroring): the picture is then drawn
    /// `height` wide and `width` high, and pixel (x, y) of the raster shows its pixel
    /// (flipX ? w-1-y : y, flipY ? h-1-x : x).
    std::shared_ptr<const Texture> RasteriseTo(int width, int height, bool flipX = false, bool flipY = false,
                                               bool transpose = false) const;

    /// Size in pixels of the rasterised image.
    int Width() const { return _width; }
    int Height() const { return _height; }
    /// Pixels per SVG pixel this was rasterised at.
    float Scale() const { return _scale; }
    /// Where it came from (a path or the source name given), for logs and errors.
    const std::string& Source() const { return _source; }
    /// The pixels; owned by the texture. Read from the disk cache on the first call, else
    /// drawn (and stored there); null only when they cannot be had at all (logged).
    SDL_Surface* Surface() const;

    /// What the art says about itself on its svg element: data-pivot="x y" (normalised
    /// from the bottom-left) and data-ppu="n" (its pixels per world unit). Sprites made by
    /// name use these unless told otherwise; absent hints are (0.5, 0.5) and 100.
    float PivotXHint() const { return _pivotHint[0]; }
    float PivotYHint() const { return _pivotHint[1]; }
    float PixelsPerUnitHint() const { return _ppuHint; }

private:
    struct Exact {
        int width = 0; ///< 0: from the scale
        int height = 0;
        bool flipX = false;
        bool flipY = false;
        bool transpose = false;
    };
    /// Where pixels not read yet wait in the disk cache.
    struct Pending {
        RasterCache::Key key;
        Exact exact;
    };
    static std::shared_ptr<const Texture> Make(std::shared_ptr<const std::string> svg,
                                               std::string_view source, float scale, Exact exact);
    /// Rasterises the art; throws ContentError naming `name`. Given `measured`, only
    /// reads and checks it, gives the raster's size there and returns null.
    static SDL_Surface* Draw(std::string_view svg, const std::string& name, float scale, Exact exact,
                             std::pair<int, int>* measured = nullptr);
    /// Takes the pixels (or where they wait) and reads the art's hints from its text.
    static std::shared_ptr<const Texture> Finish(SDL_Surface* surface, int width, int height, float scale,
                                                 std::string name, std::shared_ptr<const std::string> svg,
                                                 std::optional<Pending> pending);
    Texture(SDL_Surface* surface, int width, int height, float scale, std::string source);
    mutable SDL_Surface* _surface;
    mutable std::optional<Pending> _pending;
    int _width;
    int _height;
    float _scale;
    std::string _source;
    /// Kept for Rasterise, and shared by every raster made from it.
    std::shared_ptr<const std::string> _svg;
    float _pivotHint[2] = {0.5f, 0.5f};
    float _ppuHint = 100;
};

} // namespace Engine
