#include "engine/ui/internal/TextRaster.h"

#include "engine/SharedLibrary.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string_view>
#include <unordered_map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine::UiText {
namespace {

#define ROACH_FONT_FUNCTIONS(X)                                                                              \
    X(TTF_WasInit)                                                                                           \
    X(TTF_Init)                                                                                              \
    X(TTF_OpenFont)                                                                                          \
    X(TTF_CloseFont)                                                                                         \
    X(TTF_FontHeight)                                                                                        \
    X(TTF_FontLineSkip)                                                                                      \
    X(TTF_GetFontKerning)                                                                                    \
    X(TTF_GetFontKerningSizeGlyphs32)                                                                        \
    X(TTF_GlyphMetrics32)                                                                                    \
    X(TTF_RenderGlyph32_Blended)

ROACH_LIBRARY_TABLE(FontLibrary, "libSDL2_ttf-2.0.so.0", "the font library", ROACH_FONT_FUNCTIONS)

// Loaded by the first text drawn: a start that draws no frame never loads it. Only
// OpenFont may be the first to ask; everything else works on a font it opened.
const FontLibrary& Ttf() {
    return LoadedLibrary<FontLibrary>();
}

// A glyph of a font at a size: white coverage (ARGB8888) and metrics, rendered once and
// kept for the process, so changing text (a running stopwatch) is composed from these.
struct Glyph {
    SDL_Surface* surface = nullptr; ///< null when the font has nothing to draw
    bool measured = false;          ///< the font gave metrics
    int minx = 0;
    int maxx = 0;
    int advance = 0;
};

struct FontSlot {
    std::string file;
    int size = 0;
    TTF_Font* font = nullptr;
    std::unordered_map<Uint32, Glyph> glyphs;
};

// Larger than any screen: a text raster beyond this is a content mistake.
constexpr int MaxTextSide = 8192;

struct FontTable {
    std::vector<std::unique_ptr<FontSlot>> slots; // a few: one per font and pixel size
    ~FontTable() {
        for (auto& slot : slots) {
            for (auto& [cp, glyph] : slot->glyphs)
                SDL_FreeSurface(glyph.surface);
            Ttf().TTF_CloseFont(slot->font);
        }
    }
};

FontSlot* OpenFont(const std::string& file, int size, std::string& error) {
    static FontTable table;
    for (auto& slot : table.slots)
        if (slot->size == size && slot->file == file)
            return slot.get();
    try {
        Ttf();
    } catch (const std::exception& e) {
        error = e.what();
        return nullptr;
    }
    if (!Ttf().TTF_WasInit() && Ttf().TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    TTF_Font* font = Ttf().TTF_OpenFont(file.c_str(), size);
    if (!font) {
        error = "cannot open font " + file + ": " + TTF_GetError();
        return nullptr;
    }
    table.slots.push_back(std::make_unique<FontSlot>(FontSlot{file, size, font, {}}));
    return table.slots.back().get();
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888)
        return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

const Glyph& GlyphOf(FontSlot& slot, Uint32 codepoint) {
    auto it = slot.glyphs.find(codepoint);
    if (it != slot.glyphs.end())
        return it->second;
    Glyph g;
    int miny = 0, maxy = 0;
    g.measured =
        Ttf().TTF_GlyphMetrics32(slot.font, codepoint, &g.minx, &g.maxx, &miny, &maxy, &g.advance) == 0;
    g.surface = ToArgb(Ttf().TTF_RenderGlyph32_Blended(slot.font, codepoint, SDL_Color{255, 255, 255, 255}));
    return slot.glyphs.emplace(codepoint, g).first->second; // no glyph is remembered too
}

// Calls `fn` with each code point of UTF-8 `s`; a broken sequence gives U+FFFD and moves
// on one byte.
template <class Fn> void ForEachCodepoint(std::string_view s, Fn fn) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        Uint32 cp = len == 1 ? b : len == 2 ? (b & 0x1f) : len == 3 ? (b & 0x0f) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<std::size_t>(len) <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            auto c = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (c >> 6) == 2;
            cp = cp << 6 | (c & 0x3f);
        }
        if (!ok) {
            fn(Uint32{0xfffd});
            ++i;
            continue;
        }
        fn(cp);
        i += static_cast<std::size_t>(len);
    }
}

// Calls `fn(line, piece, cell)` for each stretch of one style on one line, in order;
// `line` counts the line breaks before it. Empty stretches are skipped.
template <class Fn> void ForEachPiece(const RichText& text, int pixelSize, float pixelsPerUnit, Fn fn) {
    int line = 0;
    for (const RichTextRun& run : text.runs) {
        float cell = run.monospace <= 0  ? 0
                     : run.monospaceInEm ? run.monospace * static_cast<float>(pixelSize)
                                         : run.monospace * pixelsPerUnit;
        std::string_view rest = run.text;
        while (true) {
            std::size_t nl = rest.find('\n');
            std::string_view piece = rest.substr(0, nl);
            if (!piece.empty())
                fn(line, run, piece, cell);
            if (nl == std::string_view::npos)
                break;
            ++line;
            rest.remove_prefix(nl + 1);
        }
    }
}

// The advance of a character in a monospaced run: the cell, widened to the glyph's
// own advance when the font's glyph is wider, so a font with wide digits lines its
// digits up without printing them over each other.
float Cell(const Glyph& g, float cell) {
    return g.measured ? std::max(cell, static_cast<float>(g.advance)) : cell;
}

// Where each glyph of a piece goes, from its left edge: `fn(glyph, x)` with x the left
// of the glyph's surface. Returns the piece's width. Proportional text advances by the
// font's advances and kerning, and starts far enough right for a glyph overhanging left;
// monospaced text centres each character in its cell, so digits line up whatever their
// shape.
template <class Fn> int LayPiece(FontSlot& slot, std::string_view piece, float cell, Fn fn) {
    if (cell > 0) {
        float pen = 0;
        ForEachCodepoint(piece, [&](Uint32 cp) {
            const Glyph& g = GlyphOf(slot, cp);
            float advance = Cell(g, cell);
            if (g.measured) {
                // The rendered glyph starts its pen at -minx when it overhangs left.
                int origin = std::max(0, -g.minx);
                float left = pen + (advance - static_cast<float>(g.advance)) / 2;
                fn(g, static_cast<int>(std::lround(left)) - origin);
            }
            pen = std::min(pen + advance, static_cast<float>(MaxTextSide + 1));
        });
        return static_cast<int>(std::lround(pen));
    }
    // First the overhang on the left, then the glyphs from there.
    const bool kerning = Ttf().TTF_GetFontKerning(slot.font) != 0;
    int left = 0, right = 0, pen = 0;
    Uint32 previous = 0;
    auto walk = [&](auto place) {
        pen = 0;
        previous = 0;
        ForEachCodepoint(piece, [&](Uint32 cp) {
            const Glyph& g = GlyphOf(slot, cp);
            if (previous && kerning)
                pen += Ttf().TTF_GetFontKerningSizeGlyphs32(slot.font, previous, cp);
            previous = cp;
            if (g.measured)
                place(g, pen);
            pen = std::min(pen + (g.measured ? g.advance : 0), MaxTextSide + 1);
        });
    };
    walk([&](const Glyph& g, int at) {
        left = std::min(left, at + g.minx);
        right = std::max(right, at + std::max(g.advance, g.maxx));
    });
    const int shift = -left;
    walk([&](const Glyph& g, int at) { fn(g, shift + at - std::max(0, -g.minx)); });
    return std::min(right + shift, MaxTextSide + 1);
}

// White coverage `src` painted in `c` over `dst` at (x, y), straight alpha.
void Paint(SDL_Surface* dst, SDL_Surface* src, int x, int y, Color c) {
    if (!src)
        return;
    SDL_LockSurface(src);
    auto* dp = static_cast<Uint32*>(dst->pixels);
    const auto* sp = static_cast<const Uint32*>(src->pixels);
    int dpitch = dst->pitch / 4, spitch = src->pitch / 4;
    float cr = Mathf::Clamp01(c.r) * 255, cg = Mathf::Clamp01(c.g) * 255, cb = Mathf::Clamp01(c.b) * 255;
    float ca = Mathf::Clamp01(c.a);
    for (int sy = 0; sy < src->h; ++sy) {
        int dy = y + sy;
        if (dy < 0 || dy >= dst->h)
            continue;
        for (int sx = 0; sx < src->w; ++sx) {
            int dx = x + sx;
            if (dx < 0 || dx >= dst->w)
                continue;
            float a = static_cast<float>(sp[sy * spitch + sx] >> 24) / 255.0f * ca;
            if (a <= 0)
                continue;
            Uint32& d = dp[dy * dpitch + dx];
            float da = static_cast<float>(d >> 24) / 255.0f;
            float oa = a + da * (1 - a);
            auto mix = [&](float s, int shift) {
                float dv = static_cast<float>((d >> shift) & 0xff);
                return static_cast<Uint32>(std::lround((s * a + dv * da * (1 - a)) / oa));
            };
            d = static_cast<Uint32>(std::lround(oa * 255)) << 24 | mix(cr, 16) << 16 | mix(cg, 8) << 8 |
                mix(cb, 0);
        }
    }
    SDL_UnlockSurface(src);
}

} // namespace

SDL_Surface* Rasterize(const RichText& text, const std::string& fontFile, int pixelSize, float pixelsPerUnit,
                       Color base, Align align, std::string& error, SDL_Surface* reuse) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    FontSlot* slot = OpenFont(fontFile, pixelSize, error);
    if (!slot)
        return nullptr;
    TTF_Font* font = slot->font;

    // Measured first (each line's width, for the alignment), then drawn.
    std::size_t lines = 1;
    for (const RichTextRun& run : text.runs)
        lines += static_cast<std::size_t>(std::count(run.text.begin(), run.text.end(), '\n'));
    thread_local std::vector<int> lineWidths; // kept: text may be laid out every frame
    lineWidths.assign(lines, 0);
    ForEachPiece(text, pixelSize, pixelsPerUnit,
                 [&](int line, const RichTextRun&, std::string_view piece, float cell) {
                     int& total = lineWidths[static_cast<std::size_t>(line)];
                     total = std::min(total + LayPiece(*slot, piece, cell, [](const Glyph&, int) {}),
                                      MaxTextSide + 1);
                 });
    int width = 1;
    for (int w : lineWidths)
        width = std::max(width, w);

    int lineSkip = std::max(1, Ttf().TTF_FontLineSkip(font));
    int fontHeight = std::max(1, Ttf().TTF_FontHeight(font));
    long long height = static_cast<long long>(lineSkip) * static_cast<long long>(lines - 1) + fontHeight;
    // A huge font size, a wide fixed-width cell or thousands of lines: refused, not allocated.
    if (width > MaxTextSide || height > MaxTextSide) {
        error = "text would rasterise to " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, more than " + std::to_string(MaxTextSide) + " a side";
        return nullptr;
    }

    SDL_Surface* out = reuse;
    if (!out || out->w != width || out->h != height || out->format->format != SDL_PIXELFORMAT_ARGB8888) {
        out =
            SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888);
        if (!out) {
            error = std::string("cannot make a text surface: ") + SDL_GetError();
            return nullptr;
        }
    }
    SDL_FillRect(out, nullptr, 0);
    SDL_LockSurface(out);
    int lastLine = -1, x = 0;
    ForEachPiece(text, pixelSize, pixelsPerUnit,
                 [&](int line, const RichTextRun& run, std::string_view piece, float cell) {
                     if (line != lastLine) {
                         int free = width - lineWidths[static_cast<std::size_t>(line)];
                         x = align == Align::Left ? 0 : align == Align::Center ? free / 2 : free;
                         lastLine = line;
                     }
                     Color color = run.color ? *run.color : Color{base.r, base.g, base.b, 1};
                     int y = line * lineSkip;
                     x += LayPiece(*slot, piece, cell,
                                   [&](const Glyph& g, int at) { Paint(out, g.surface, x + at, y, color); });
                 });
    SDL_UnlockSurface(out);
    return out;
}

} // namespace Engine::UiText
