#include "engine/render/Texture.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/SharedLibrary.h"
#include "engine/render/RasterCache.h"

#include <SDL.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <sstream>

namespace Engine {
namespace {

// Art is hand-written and small; anything bigger is a mistake or not art.
constexpr std::uintmax_t MaxSvgBytes = 1u << 20;
// Larger than any screen we draw to: a typo in a width must not allocate gigabytes.
constexpr int MaxRasterSide = 4096;

// What Draw uses of the SVG library and the cairo and GLib libraries under it.
#define ROACH_SVG_FUNCTIONS(X)                                                                               \
    X(rsvg_handle_new_from_data)                                                                             \
    X(rsvg_handle_get_intrinsic_size_in_pixels)                                                              \
    X(rsvg_handle_get_intrinsic_dimensions)                                                                  \
    X(rsvg_handle_render_document)                                                                           \
    X(g_object_unref)                                                                                        \
    X(g_error_free)                                                                                          \
    X(cairo_image_surface_create)                                                                            \
    X(cairo_image_surface_get_data)                                                                          \
    X(cairo_image_surface_get_stride)                                                                        \
    X(cairo_surface_status)                                                                                  \
    X(cairo_surface_flush)                                                                                   \
    X(cairo_surface_destroy)                                                                                 \
    X(cairo_create)                                                                                          \
    X(cairo_scale)                                                                                           \
    X(cairo_destroy)

ROACH_LIBRARY_TABLE(SvgLibrary, "librsvg-2.so.2", "the SVG library", ROACH_SVG_FUNCTIONS)

// Loaded by the first art that must be parsed: a start whose art is all in the disk
// cache never loads it.
const SvgLibrary& Svg() {
    return LoadedLibrary<SvgLibrary>();
}

std::string ReadSvgFile(const std::filesystem::path& file) {
    try {
        return ReadTextFile(file, MaxSvgBytes);
    } catch (const ContentError& e) {
        throw ContentError(std::string("art file ") + e.what());
    }
}

// Entity declarations are refused before the XML library sees them: entities that
// expand each other grow without bound, and the library leaks what it refuses.
// Art never needs them.
bool DeclaresEntities(std::string_view svg) {
    constexpr std::string_view Marker = "<!ENTITY";
    auto it = std::search(svg.begin(), svg.end(), Marker.begin(), Marker.end(),
                          [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; });
    return it != svg.end();
}

// cairo hands out premultiplied ARGB; SDL blends straight alpha, so divide it out
// (rounding to nearest) while copying row by row (the strides differ).
void CopyUnpremultiplied(const unsigned char* src, int srcStride, SDL_Surface* dst) {
    for (int y = 0; y < dst->h; ++y) {
        auto* in = reinterpret_cast<const std::uint32_t*>(src + static_cast<std::ptrdiff_t>(y) * srcStride);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(dst->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * dst->pitch);
        for (int x = 0; x < dst->w; ++x) {
            std::uint32_t p = in[x];
            std::uint32_t a = p >> 24;
            if (a == 0) {
                out[x] = 0;
                continue;
            }
            if (a == 255) {
                out[x] = p;
                continue;
            }
            auto un = [a](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + a / 2) / a); };
            std::uint32_t r = un((p >> 16) & 0xff), g = un((p >> 8) & 0xff), b = un(p & 0xff);
            out[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
}

/// Flips 32-bit pixels in place, left-right and/or top-bottom.
void Mirror(SDL_Surface* surface, bool flipX, bool flipY) {
    if (!flipX && !flipY)
        return;
    auto* base = static_cast<std::uint8_t*>(surface->pixels);
    auto row = [&](int y) {
        return reinterpret_cast<std::uint32_t*>(base + static_cast<std::ptrdiff_t>(y) * surface->pitch);
    };
    if (flipX)
        for (int y = 0; y < surface->h; ++y)
            std::reverse(row(y), row(y) + surface->w);
    if (flipY)
        for (int y = 0; y < surface->h / 2; ++y)
            std::swap_ranges(row(y), row(y) + surface->w, row(surface->h - 1 - y));
}

/// The picture's pixels with rows and columns swapped (and mirrored as asked), into a
/// new surface: pixel (x, y) of the result is pixel (flipX ? w-1-y : y, flipY ? h-1-x : x)
/// of `picture`, which is w x h. Null when SDL cannot allocate it.
SDL_Surface* Transposed(const SDL_Surface* picture, bool flipX, bool flipY) {
    int w = picture->w, h = picture->h;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, h, w, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out)
        return nullptr;
    const auto* in = static_cast<const std::uint8_t*>(picture->pixels);
    for (int y = 0; y < out->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(out->pixels) +
                                                     static_cast<std::ptrdiff_t>(y) * out->pitch);
        int u = flipX ? w - 1 - y : y;
        for (int x = 0; x < out->w; ++x) {
            int v = flipY ? h - 1 - x : x;
            std::memcpy(&row[x], in + static_cast<std::ptrdiff_t>(v) * picture->pitch + u * 4, 4);
        }
    }
    return out;
}

// The value of attribute `name` on the root svg element, or "" when absent.
std::string RootAttribute(std::string_view svg, std::string_view name) {
    auto start = svg.find("<svg");
    if (start == std::string_view::npos)
        return {};
    auto end = svg.find('>', start);
    std::string_view tag =
        svg.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    std::string key = " " + std::string(name) + "=";
    auto at = tag.find(key);
    if (at == std::string_view::npos)
        return {};
    at += key.size();
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\''))
        return {};
    char quote = tag[at];
    auto close = tag.find(quote, at + 1);
    if (close == std::string_view::npos)
        return {};
    return std::string(tag.substr(at + 1, close - at - 1));
}

// Parses exactly `count` finite numbers separated by spaces or commas.
bool ParseNumbers(const std::string& text, float* out, int count) {
    std::string s = text;
    for (char& c : s)
        if (c == ',')
            c = ' ';
    std::istringstream in(s);
    for (int i = 0; i < count; ++i)
        if (!(in >> out[i]) || !std::isfinite(out[i]))
            return false;
    std::string rest;
    return !(in >> rest);
}

} // namespace

Texture::Texture(SDL_Surface* surface, int width, int height, float scale, std::string source)
    : _surface(surface), _width(width), _height(height), _scale(scale), _source(std::move(source)) {}

Texture::~Texture() {
    SDL_FreeSurface(_surface);
}

std::shared_ptr<const Texture> Texture::LoadSvg(const std::filesystem::path& file, float scale) {
    return Make(std::make_shared<const std::string>(ReadSvgFile(file)), file.string(), scale, Exact{});
}

std::shared_ptr<const Texture> Texture::FromSvgText(std::string_view svg, std::string_view source,
                                                    float scale) {
    return Make(std::make_shared<const std::string>(svg), source, scale, Exact{});
}

std::shared_ptr<const Texture> Texture::Make(std::shared_ptr<const std::string> text, std::string_view source,
                                             float scale, Exact exact) {
    const std::string_view svg = *text;
    std::string name(source);
    if (!(scale > 0) || !std::isfinite(scale))
        throw ContentError(name + ": raster scale must be a positive number, got " + std::to_string(scale));

    if (DeclaresEntities(svg))
        throw ContentError(name + ": SVG declares entities (<!ENTITY ...>); art may not use them");

    RasterCache::Key cacheKey =
        RasterCache::KeyOf(svg, scale, exact.width, exact.height, exact.flipX, exact.flipY, exact.transpose);
    // Pixels are read or drawn when first wanted: a level's backdrops, say, are drawn
    // from rasters of their size on screen and never need these. A cache entry tells
    // the size without parsing the art again; art measured here leaves one, so the next
    // start need not parse it either, nor load the SVG library at all.
    std::pair<int, int> size{};
    if (exact.width > 0 && exact.height > 0) {
        // Asked for by size: nothing to measure (the art was read when first loaded).
        if (exact.width > MaxRasterSide || exact.height > MaxRasterSide)
            throw ContentError(name + ": SVG would rasterise to " + std::to_string(exact.width) + "x" +
                               std::to_string(exact.height) + " pixels, more than " +
                               std::to_string(MaxRasterSide) + " a side");
        size = {exact.width, exact.height};
    } else if (!RasterCache::Peek(cacheKey, size.first, size.second)) {
        Draw(svg, name, scale, exact, &size);
        RasterCache::StoreSize(cacheKey, size.first, size.second);
    }
    return Finish(nullptr, size.first, size.second, scale, std::move(name), std::move(text),
                  Pending{cacheKey, exact});
}

SDL_Surface* Texture::Draw(std::string_view svg, const std::string& name, float scale, Exact exact,
                           std::pair<int, int>* measured) {
    const SvgLibrary& lib = Svg();
    GError* error = nullptr;
    // From memory, not from a path: the art may not pull in other files.
    RsvgHandle* handle =
        lib.rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &error);
    if (!handle) {
        std::string why = error ? error->message : "unknown error";
        if (error)
            lib.g_error_free(error);
        throw ContentError(name + ": not a valid SVG (" + why + ")");
    }
    struct HandleGuard {
        RsvgHandle* h;
        decltype(&::g_object_unref) unref;
        ~HandleGuard() { unref(h); }
    } guard{handle, lib.g_object_unref};

    gdouble w = 0, h = 0;
    if (!lib.rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h)) {
        // No absolute width/height: fall back to the viewBox.
        gboolean hasW, hasH, hasViewBox;
        RsvgLength lw, lh;
        RsvgRectangle viewBox;
        lib.rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasViewBox, &viewBox);
        if (hasViewBox) {
            w = viewBox.width;
            h = viewBox.height;
        }
    }
    double dw = w * scale, dh = h * scale;
    if (!(dw <= MaxRasterSide && dh <= MaxRasterSide))
        throw ContentError(name + ": SVG would rasterise to " + std::to_string(dw) + "x" +
                           std::to_string(dh) + " pixels, more than " + std::to_string(MaxRasterSide) +
                           " a side");
    // The picture upright; a transposed raster swaps its sides afterwards.
    int askedW = exact.transpose ? exact.height : exact.width;
    int askedH = exact.transpose ? exact.width : exact.height;
    int pw = askedW > 0 ? askedW : static_cast<int>(std::lround(dw));
    int ph = askedH > 0 ? askedH : static_cast<int>(std::lround(dh));
    if (pw <= 0 || ph <= 0)
        throw ContentError(name + ": SVG has no size (give the svg element width and height, or a viewBox)");
    if (pw > MaxRasterSide || ph > MaxRasterSide)
        throw ContentError(name + ": SVG would rasterise to " + std::to_string(pw) + "x" +
                           std::to_string(ph) + " pixels, more than " + std::to_string(MaxRasterSide) +
                           " a side");
    if (measured) {
        *measured = exact.transpose ? std::pair{ph, pw} : std::pair{pw, ph};
        return nullptr;
    }

    cairo_surface_t* canvas = lib.cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    if (lib.cairo_surface_status(canvas) != CAIRO_STATUS_SUCCESS) {
        lib.cairo_surface_destroy(canvas);
        throw ContentError(name + ": cannot allocate a " + std::to_string(pw) + "x" + std::to_string(ph) +
                           " canvas");
    }
    // Mirrored art is drawn upright and its pixels flipped afterwards: the SVG library
    // refuses a mirrored target ("InvalidSize").
    cairo_t* cr = lib.cairo_create(canvas);
    RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
    if (exact.width > 0 && w > 0 && h > 0) {
        // Stretched to the size asked, not letterboxed inside it as a viewport would be.
        lib.cairo_scale(cr, pw / w, ph / h);
        viewport = {0, 0, w, h};
    }
    gboolean ok = lib.rsvg_handle_render_document(handle, cr, &viewport, &error);
    lib.cairo_destroy(cr);
    if (!ok) {
        std::string why = error ? error->message : "unknown error";
        if (error)
            lib.g_error_free(error);
        lib.cairo_surface_destroy(canvas);
        throw ContentError(name + ": cannot draw SVG (" + why + ")");
    }
    lib.cairo_surface_flush(canvas);

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        lib.cairo_surface_destroy(canvas);
        throw ContentError(name + ": cannot allocate pixels (" + SDL_GetError() + ")");
    }
    CopyUnpremultiplied(lib.cairo_image_surface_get_data(canvas), lib.cairo_image_surface_get_stride(canvas),
                        surface);
    lib.cairo_surface_destroy(canvas);
    if (exact.transpose) {
        SDL_Surface* turned = Transposed(surface, exact.flipX, exact.flipY);
        SDL_FreeSurface(surface);
        if (!turned)
            throw ContentError(name + ": cannot allocate pixels (" + SDL_GetError() + ")");
        surface = turned;
    } else {
        Mirror(surface, exact.flipX, exact.flipY);
    }
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_BLEND);
    return surface;
}

std::shared_ptr<const Texture> Texture::Finish(SDL_Surface* surface, int width, int height, float scale,
                                               std::string name, std::shared_ptr<const std::string> text,
                                               std::optional<Pending> pending) {
    auto texture = std::shared_ptr<Texture>(new Texture(surface, width, height, scale, name));
    texture->_pending = pending;
    texture->_svg = std::move(text);
    const std::string_view svg = *texture->_svg;
    if (std::string pivot = RootAttribute(svg, "data-pivot"); !pivot.empty()) {
        if (!ParseNumbers(pivot, texture->_pivotHint, 2))
            throw ContentError(name + ": data-pivot must be two numbers \"x y\", got \"" + pivot + "\"");
    }
    if (std::string ppu = RootAttribute(svg, "data-ppu"); !ppu.empty()) {
        if (!ParseNumbers(ppu, &texture->_ppuHint, 1) || !(texture->_ppuHint > 0))
            throw ContentError(name + ": data-ppu must be a positive number, got \"" + ppu + "\"");
    }
    return texture;
}

SDL_Surface* Texture::Surface() const {
    if (_surface || !_pending)
        return _surface;
    Pending pending = *_pending;
    _pending.reset();
    SDL_Surface* read = RasterCache::Load(pending.key);
    if (read && read->w == _width && read->h == _height) {
        _surface = read;
        return _surface;
    }
    SDL_FreeSurface(read);
    // Not on disk (or gone or damaged since the texture was made): drawn, at the size
    // already given out (a foreign entry under this key may have told another).
    try {
        SDL_Surface* drawn = Draw(*_svg, _source, _scale, pending.exact);
        if (drawn->w == _width && drawn->h == _height) {
            RasterCache::Store(pending.key, drawn);
        } else {
            SDL_FreeSurface(drawn);
            const Exact& e = pending.exact;
            drawn = Draw(*_svg, _source, _scale, Exact{_width, _height, e.flipX, e.flipY, e.transpose});
        }
        _surface = drawn;
    } catch (const std::exception& e) {
        Log::Error(std::string("cannot draw art: ") + e.what());
    }
    return _surface;
}

std::shared_ptr<const Texture> Texture::Rasterise(float scale) const {
    return Make(_svg, _source, scale, Exact{});
}

std::shared_ptr<const Texture> Texture::RasteriseTo(int width, int height, bool flipX, bool flipY,
                                                    bool transpose) const {
    if (width <= 0 || height <= 0)
        throw ContentError(_source + ": raster size must be positive, got " + std::to_string(width) + "x" +
                           std::to_string(height));
    int pictureW = transpose ? height : width;
    float scale = _scale * static_cast<float>(pictureW) / static_cast<float>(_width);
    return Make(_svg, _source, scale, Exact{width, height, flipX, flipY, transpose});
}

} // namespace Engine
