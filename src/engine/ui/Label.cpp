/*
 * Turns marked-up text into a surface and draws it aligned in its rectangle. SetText parses the
 * markup, or lets PatchText overwrite single bytes in the parsed runs, and marks the raster stale.
 * DrawUi then calls Raster, which rebuilds the surface only when the text, pixel size, colour or
 * horizontal alignment has changed, and hands it to the UI renderer for a texture. The constructor
 * and destructor keep the list of live labels in step.
 */
#include "engine/ui/Label.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/RenderComponent.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/internal/Instances.h"
#include "engine/ui/internal/TextRaster.h"

#include <SDL.h>

#include <cmath>
#include <utility>

namespace Engine {
namespace {

std::string& FontFileSlot() {
    // Built on first use, so it is ready even for a caller that runs during static initialisation.
    static std::string file = UiText::DefaultFontFile;
    return file;
}

} // namespace

Label::Label() : Graphic(false) {
    UiInstances::List<Label>::Add(this);
}

Label::~Label() {
    UiInstances::List<Label>::Remove(this);
    Free();
}

const std::vector<Label*>& Label::All() {
    return UiInstances::List<Label>::All();
}

void Label::Free() {
    if (_raster)
        SDL_FreeSurface(_raster);
    _raster = nullptr;
}

// A text that changes only in bytes of plain text, none of them a bracket (the stopwatch's
// digits, every frame), keeps every tag where it was: the runs are patched in place, as a
// parse would have left them, instead of parsing the markup again.
bool Label::Patchable(std::size_t i, char c) const {
    auto bracket = [](char b) { return b == '<' || b == '>'; };
    // The old and the new byte must both be no bracket, since either could make or break a tag: in
    // "<mspace=5x" all after the lone '<' is plain text, yet '>' written over the x would complete
    // a tag.
    return _places[i] != RichText::NotText && !bracket(c) && !bracket(_text[i]);
}

bool Label::PatchText(std::size_t at, std::string_view bytes) {
    // The place list is empty after a parse of text too long for it, which the first test catches.
    // Testing `at` before the subtraction keeps the unsigned difference from wrapping.
    if (_places.size() != _text.size() || at > _text.size() || bytes.size() > _text.size() - at)
        return false;
    bool changed = false;
    // Every byte is checked before the first is written, so a refused patch leaves text and runs
    // as they were. Equal bytes are skipped, which lets `bytes` span markup that stays the same.
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        if (bytes[k] == _text[at + k])
            continue;
        if (!Patchable(at + k, bytes[k]))
            return false;
        changed = true;
    }
    if (!changed)
        return true;
    for (std::size_t k = 0; k < bytes.size(); ++k) {
        const std::uint32_t place = _places[at + k];
        if (bytes[k] == _text[at + k])
            continue;
        // The run and the text must change together, or later comparisons and patches would work
        // from text that is not what gets drawn.
        _parsed.runs[RichText::PlaceRun(place)].text[RichText::PlaceOffset(place)] = bytes[k];
        _text[at + k] = bytes[k];
    }
    TextChanged();
    return true;
}

void Label::SetText(std::string_view text) {
    if (text == _text)
        return;
    // Only a text of the same length can be patched, as a patch never moves a byte.
    if (text.size() != _text.size() || !PatchText(0, text)) {
        _text.assign(text);
        RichText::Parse(_text, _parsed, _places);
        TextChanged();
    }
    if (!_parsed.problems.empty()) {
        const std::string& where = gameObject().Name();
        for (const auto& p : _parsed.problems)
            Log::Warning("label " + where + ": " + p);
    }
}

void Label::TextChanged() {
    _dirty = true;
    _rasterFailed = false;
}

void Label::SetFontSize(float size) {
    // NaN and infinity become 1, so the pixel size worked out in Raster starts from a finite
    // number.
    size = std::isfinite(size) ? std::max(1.0f, size) : 1.0f;
    if (size == _fontSize)
        return;
    _fontSize = size;
    _dirty = true;
    _rasterFailed = false;
}

SDL_Surface* Label::Raster(float pixelsPerUnit) {
    if (_parsed.runs.empty() || _rasterFailed)
        return nullptr;
    int pixelSize = std::max(1, static_cast<int>(std::lround(_fontSize * pixelsPerUnit)));
    Color c = GetColor();
    // Alpha is left out of the raster and its cache test, so a fade reuses the surface; DrawUi
    // applies alpha to the texture. SetColor marks nothing stale, which is why the colour is
    // compared here.
    Color rgb{c.r, c.g, c.b, 1};
    if (!_dirty && _raster && pixelSize == _rasterPixelSize && rgb == _rasterColor)
        return _raster;
    std::string error;
    auto align = _alignX == TextAlignX::Left     ? UiText::Align::Left
                 : _alignX == TextAlignX::Center ? UiText::Align::Center
                                                 : UiText::Align::Right;
    SDL_Surface* raster =
        UiText::Rasterize(_parsed, FontFile(), pixelSize, pixelsPerUnit, rgb, align, error, _raster);
    // The rasteriser is given the old surface and may return that same one, refilled. Only when it
    // returns another, or null, is the old one freed.
    if (raster != _raster)
        Free();
    _raster = raster;
    if (!_raster) {
        _rasterFailed = true;
        Log::Error("label " + gameObject().Name() + ": " + error);
        return nullptr;
    }
    _dirty = false;
    _rasterPixelSize = pixelSize;
    _rasterColor = rgb;
    // The surface pointer may be unchanged after a new raster, so the version is what tells a
    // device copy that the pixels differ.
    ++_rasterVersion;
    ++_rasterCount;
    return _raster;
}

void Label::DrawUi(const UiDrawContext& ctx, const Rect& rect, float alpha) {
    float a = GetColor().a * alpha;
    if (a <= 0)
        return;
    // The text grows with its element's scale (a panel the UI scale made larger), as its box does.
    float grown = 1;
    if (auto* rt = gameObject().GetComponent<RectTransform>())
        grown = std::fabs(rt->ScreenScale().y);
    // A 36 unit font with scaleY 1.5 on an element scaled by 2 is rasterised at 108 pixels. The
    // scale's sign was dropped above, so a mirrored element still gets a positive size.
    SDL_Surface* raster = Raster(ctx.scaleY * grown);
    if (!raster)
        return;
    SDL_Texture* texture = ctx.ui->LabelTexture(*this, raster);
    if (!texture)
        return;
    SDL_FRect box = ctx.ToPixels(rect);
    auto w = static_cast<float>(raster->w), h = static_cast<float>(raster->h);
    // Text wider than its box spills over: 140 pixels centred in a box of 100 start 20 pixels left
    // of it.
    float x = _alignX == TextAlignX::Left     ? box.x
              : _alignX == TextAlignX::Center ? box.x + (box.w - w) / 2
                                              : box.x + box.w - w;
    float y = _alignY == TextAlignY::Top      ? box.y
              : _alignY == TextAlignY::Middle ? box.y + (box.h - h) / 2
                                              : box.y + box.h - h;
    // Whole pixels keep the glyphs as sharp as they were rasterised.
    SDL_FRect dst{std::round(x), std::round(y), w, h};
    // The colours are already in the raster, so the tint is white and only alpha is applied.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, ToSdlColor({1, 1, 1, a}).a);
    SDL_RenderCopyF(ctx.device, texture, nullptr, &dst);
}

void Label::SetFontFile(std::string path) {
    FontFileSlot() = std::move(path);
}
const std::string& Label::FontFile() {
    return FontFileSlot();
}

ROACH_REGISTER_COMPONENT(Label, [](Label& l, FieldReader& r) {
    l.SetText(r.String("text", l.Text()));
    l.SetFontSize(r.Float("fontSize", l.FontSize(), 1, 1000));
    l.SetColor(r.Colour("color", l.GetColor()));
    auto x =
        static_cast<TextAlignX>(r.Enum("alignX", {"Left", "Center", "Right"}, static_cast<int>(l.AlignX())));
    auto y =
        static_cast<TextAlignY>(r.Enum("alignY", {"Top", "Middle", "Bottom"}, static_cast<int>(l.AlignY())));
    l.SetAlignment(x, y);
    l.SetRaycastTarget(r.Bool("raycastTarget", l.RaycastTarget()));
});

} // namespace Engine
