#pragma once

#include "engine/Math.h"
#include "engine/ui/RichText.h"

#include <SDL.h>

#include <string>

namespace Engine::UiText {

/// Font file labels use unless told otherwise.
inline constexpr const char* DefaultFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

enum class Align { Left, Center, Right };

/// Draws styled runs into a new ARGB8888 surface with straight alpha, lines broken at
/// '\n' and aligned within the widest. `pixelSize` is the font size in output pixels;
/// `pixelsPerUnit` converts monospace widths given in canvas units. Runs without a
/// colour take `base` (its alpha is left to the caller). Returns null and sets `error`
/// when the font cannot be opened or the text would be more than 8192 pixels a side.
/// The caller frees the surface. Glyphs are rendered once per font, size and character
/// and kept, so new text is composed from them. When `reuse` is a surface of exactly
/// the size the text needs it is cleared, drawn into and returned (a stopwatch's text
/// changes every frame at one size); otherwise a new surface is returned and `reuse` is
/// left to the caller.
SDL_Surface* Rasterize(const RichText& text, const std::string& fontFile, int pixelSize, float pixelsPerUnit,
                       Color base, Align align, std::string& error, SDL_Surface* reuse = nullptr);

} // namespace Engine::UiText
