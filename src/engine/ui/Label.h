#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

namespace Engine {

enum class TextAlignX { Left, Center, Right };
enum class TextAlignY { Top, Middle, Bottom };

/// A line (or lines, split at '\n') of rich text in its rectangle: see RichText for
/// the markup. Font size is in canvas units; the colour applies to text outside
/// colour tags, and its alpha (times the canvas groups') fades all of it. The text is
/// rasterised when it is first drawn after a change of text, size or colour (not of
/// alpha), and kept. Text does not wrap or clip. Not a raycast target by default, so a
/// label over a button or over the world does not take the pointer.
class Label : public Graphic {
public:
    Label();
    ~Label() override;
    Label(const Label&) = delete;
    Label& operator=(const Label&) = delete;

    /// Every label that exists, of every scene, in creation order (main thread only).
    static const std::vector<Label*>& All();

    const std::string& Text() const { return _text; }
    /// Bad markup is shown as text and logged once per text as a warning.
    /// Text that changes every frame (a stopwatch) costs no heap calls once its storage
    /// has grown to fit.
    void SetText(std::string_view text);
    /// Writes `bytes` over the text from byte `at` on, as SetText of the text so changed
    /// would, without reading the rest of it: for a few digits that change every frame.
    /// Only bytes of plain text (no markup) may change, none into a bracket; otherwise, or
    /// past the end, nothing changes and it returns false (set the whole text then).
    bool PatchText(std::size_t at, std::string_view bytes);
    float FontSize() const { return _fontSize; }
    /// Canvas units; at least 1.
    void SetFontSize(float size);
    TextAlignX AlignX() const { return _alignX; }
    TextAlignY AlignY() const { return _alignY; }
    void SetAlignment(TextAlignX x, TextAlignY y) {
        if (x != _alignX)
            _dirty = true; // lines are aligned inside the raster
        _alignX = x;
        _alignY = y;
    }

    /// The parsed text (runs and markup problems).
    const RichText& Parsed() const { return _parsed; }

    /// Rasterises now if needed for output at `pixelsPerUnit`; the surface (straight
    /// alpha) is owned by the label and valid until the next change. Null when there is
    /// nothing to draw or the font failed (logged once).
    SDL_Surface* Raster(float pixelsPerUnit);
    /// Bumped at every new raster, for device copies.
    std::uint64_t RasterVersion() const { return _rasterVersion; }
    /// How many times the text was rasterised (a cache check).
    int RasterCount() const { return _rasterCount; }

    void DrawUi(const UiDrawContext& context, const Rect& rect, float alpha) override;

    /// The font file every label uses (DejaVu Sans unless changed).
    static void SetFontFile(std::string path);
    static const std::string& FontFile();

private:
    void Free();

    /// Whether byte `i` of the text may become `c` by a patch of its run.
    bool Patchable(std::size_t i, char c) const;
    void TextChanged();

    std::string _text;
    RichText _parsed;
    /// Where each byte of `_text` landed in `_parsed` (see RichText::Parse).
    std::vector<std::uint32_t> _places;
    float _fontSize = 36;
    TextAlignX _alignX = TextAlignX::Left;
    TextAlignY _alignY = TextAlignY::Top;

    SDL_Surface* _raster = nullptr;
    bool _dirty = true;
    int _rasterPixelSize = 0;
    Color _rasterColor{};
    std::uint64_t _rasterVersion = 0;
    int _rasterCount = 0;
    bool _rasterFailed = false; ///< logged; retried after the next change
};

} // namespace Engine
