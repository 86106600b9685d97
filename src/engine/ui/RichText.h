#pragma once

#include "engine/Math.h"

#include <cstdint>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// A stretch of text drawn in one style.
struct RichTextRun {
    std::string text; ///< UTF-8; may hold line breaks
    /// The colour tag in force, or none for the label's own colour.
    std::optional<Color> color;
    /// The monospace tag in force: every character is advanced by this width (em of
    /// the font size when monospaceInEm, else canvas units); 0 for none.
    float monospace = 0;
    bool monospaceInEm = true;

    bool operator==(const RichTextRun&) const = default;
};

/// Marked-up text split into styled runs. Known tags: <color=#rrggbb> or
/// <color=#rrggbbaa> ... </color>, and <mspace=N> ... </mspace> with N in em
/// ("0.42em") or canvas units ("12" or "12px"); names are case-insensitive, values may
/// be quoted. Tags nest (a closing tag ends the innermost open one of its kind) and an
/// unclosed one lasts to the end. Anything else that looks like a tag is plain text;
/// so is a known tag with a bad value or a closing tag with nothing to close — those
/// are also listed in `problems`, worded for the log.
struct RichText {
    std::vector<RichTextRun> runs; ///< adjacent runs differ in style; no empty runs
    std::vector<std::string> problems;

    /// The text without markup.
    std::string PlainText() const;
    static RichText Parse(std::string_view markup);
    /// The same into `into`, reusing its runs' storage (text parsed every frame).
    static void Parse(std::string_view markup, RichText& into);
    /// Also fills `places`, one per byte of the markup: where a byte of plain text landed,
    /// as TextPlace(run, offset), or NotText for a byte of a tag (or of what looked like
    /// one and is shown as text), so a caller can patch a changed byte in place.
    static void Parse(std::string_view markup, RichText& into, std::vector<std::uint32_t>& places);
    static constexpr std::uint32_t NotText = 0xffffffffu;
    static constexpr std::uint32_t TextPlace(std::size_t run, std::size_t offset) {
        return static_cast<std::uint32_t>(run << 20 | offset);
    }
    static constexpr std::size_t PlaceRun(std::uint32_t place) { return place >> 20; }
    static constexpr std::size_t PlaceOffset(std::uint32_t place) { return place & 0xfffffu; }
};

} // namespace Engine
