#pragma once

#include <string>
#include <string_view>

namespace Gameplay::Game::Services::Internal {

/// UTF-8 text to UTF-16 little-endian bytes, no byte-order mark. Bytes that are
/// not valid UTF-8 each become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);
/// The same into `out`, replacing what it held and keeping its storage.
void Utf8ToUtf16Le(std::string_view utf8, std::string& out);

/// UTF-16 little-endian bytes to UTF-8. Unpaired surrogates and an odd last
/// byte each become U+FFFD.
std::string Utf16LeToUtf8(std::string_view utf16);
/// The same into `out`, replacing what it held and keeping its storage.
void Utf16LeToUtf8(std::string_view utf16, std::string& out);

} // namespace Gameplay::Game::Services::Internal
