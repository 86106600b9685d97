#include "engine/ui/internal/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace Engine::UiText {
namespace {

// Fonts and rendered glyphs stay open for the process: labels re-render often (a
// running stopwatch every frame) and open the same few sizes.
struct FontSlot {
    TTF_Font* font = nullptr;
    std::map<Uint32, SDL_Surface*> glyphs; ///< white, ARGB8888
};

// Larger than any screen: a text raster beyond this is a content mistake.
constexpr int MaxTextSide = 8192;

struct FontTable {
    std::map<std::pair<std::string, int>, FontSlot> slots;
    ~FontTable() {
        for (auto& [key, slot] : slots) {
            for (auto& [cp, glyph] : slot.glyphs)
                SDL_FreeSurface(glyph);
            TTF_CloseFont(slot.font);
        }
    }
};

std::map<std::pair<std::string, int>, FontSlot>& Fonts() {
    static FontTable table;
    return table.slots;
}

FontSlot* OpenFont(const std::string& file, int size, std::string& error) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
        error = std::string("cannot start the font library: ") + TTF_GetError();
        return nullptr;
    }
    auto& slot = Fonts()[{file, size}];
    if (!slot.font) {
        slot.font = TTF_OpenFont(file.c_str(), size);
        if (!slot.font) {
            Fonts().erase({file, size});
            error = "cannot open font " + file + ": " + TTF_GetError();
            return nullptr;
        }
    }
    return &slot;
}

SDL_Surface* ToArgb(SDL_Surface* s) {
    if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888)
        return s;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return converted;
}

SDL_Surface* Glyph(FontSlot& slot, Uint32 codepoint) {
    auto it = slot.glyphs.find(codepoint);
    if (it != slot.glyphs.end())
        return it->second;
    SDL_Surface* s = ToArgb(TTF_RenderGlyph32_Blended(slot.font, codepoint, SDL_Color{255, 255, 255, 255}));
    slot.glyphs[codepoint] = s; // null (no glyph) is remembered too
    return s;
}

// Decodes UTF-8; a broken sequence gives U+FFFD and moves on one byte.
std::vector<Uint32> Codepoints(const std::string& s) {
    std::vector<Uint32> out;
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
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(len);
    }
    return out;
}

// The advance of a character in a monospaced run: the cell, widened to the glyph's
// own advance when the font's glyph is wider, so a font with wide digits lines its
// digits up without printing them over each other.
float Cell(TTF_Font* font, Uint32 cp, float cell) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) != 0)
        return cell;
    return std::max(cell, static_cast<float>(advance));
}

// One piece of a line: text in one style, with its surface or glyphs.
struct Piece {
    std::string text;
    Color color;
    float cell = 0; ///< monospace advance in pixels, 0 for proportional
    int width = 0;
};

using Line = std::vector<Piece>;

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
                       Color base, Align align, std::string& error) {
    pixelSize = std::clamp(pixelSize, 1, 1000);
    FontSlot* slot = OpenFont(fontFile, pixelSize, error);
    if (!slot)
        return nullptr;
    TTF_Font* font = slot->font;

    std::vector<Line> lines(1);
    for (const RichTextRun& run : text.runs) {
        Color color = run.color ? *run.color : Color{base.r, base.g, base.b, 1};
        float cell = run.monospace <= 0  ? 0
                     : run.monospaceInEm ? run.monospace * static_cast<float>(pixelSize)
                                         : run.monospace * pixelsPerUnit;
        std::size_t start = 0;
        while (true) {
            std::size_t nl = run.text.find('\n', start);
            std::string part =
                run.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!part.empty())
                lines.back().push_back(Piece{std::move(part), color, cell, 0});
            if (nl == std::string::npos)
                break;
            lines.emplace_back();
            start = nl + 1;
        }
    }

    int lineSkip = std::max(1, TTF_FontLineSkip(font));
    int fontHeight = std::max(1, TTF_FontHeight(font));
    std::vector<int> lineWidths;
    int width = 1;
    for (Line& line : lines) {
        int w = 0;
        for (Piece& p : line) {
            if (p.cell > 0) {
                float w = 0;
                for (Uint32 cp : Codepoints(p.text))
                    w += Cell(font, cp, p.cell);
                p.width = w > MaxTextSide ? MaxTextSide + 1 : static_cast<int>(std::lround(w));
            } else {
                int h = 0;
                TTF_SizeUTF8(font, p.text.c_str(), &p.width, &h);
            }
            w = std::min(w + p.width, MaxTextSide + 1);
        }
        lineWidths.push_back(w);
        width = std::max(width, w);
    }
    long long height =
        static_cast<long long>(lineSkip) * static_cast<long long>(lines.size() - 1) + fontHeight;
    // A huge font size, a wide fixed-width cell or thousands of lines: refused, not allocated.
    if (width > MaxTextSide || height > MaxTextSide) {
        error = "text would rasterise to " + std::to_string(width) + "x" + std::to_string(height) +
                " pixels, more than " + std::to_string(MaxTextSide) + " a side";
        return nullptr;
    }

    SDL_Surface* out =
        SDL_CreateRGBSurfaceWithFormat(0, width, static_cast<int>(height), 32, SDL_PIXELFORMAT_ARGB8888);
    if (!out) {
        error = std::string("cannot make a text surface: ") + SDL_GetError();
        return nullptr;
    }
    SDL_FillRect(out, nullptr, 0);
    SDL_LockSurface(out);
    for (std::size_t li = 0; li < lines.size(); ++li) {
        int free = width - lineWidths[li];
        int x = align == Align::Left ? 0 : align == Align::Center ? free / 2 : free;
        int y = static_cast<int>(li) * lineSkip;
        for (const Piece& p : lines[li]) {
            if (p.cell <= 0) {
                SDL_Surface* s =
                    ToArgb(TTF_RenderUTF8_Blended(font, p.text.c_str(), SDL_Color{255, 255, 255, 255}));
                Paint(out, s, x, y, p.color);
                SDL_FreeSurface(s);
            } else {
                // Each character centred in its cell, so digits line up whatever their shape.
                float pen = static_cast<float>(x);
                for (Uint32 cp : Codepoints(p.text)) {
                    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
                    float cell = Cell(font, cp, p.cell);
                    if (TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
                        // The rendered glyph starts its pen at -minx when it overhangs left.
                        int origin = std::max(0, -minx);
                        float left = pen + (cell - static_cast<float>(advance)) / 2;
                        Paint(out, Glyph(*slot, cp), static_cast<int>(std::lround(left)) - origin, y,
                              p.color);
                    }
                    pen += cell;
                }
            }
            x += p.width;
        }
    }
    SDL_UnlockSurface(out);
    return out;
}

} // namespace Engine::UiText
