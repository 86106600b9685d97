/*
 * Converts text between UTF-8 and UTF-16LE one code point at a time, putting U+FFFD in place of
 * malformed input. Towards UTF-16, NextCodePoint decodes and validates and PutUnit writes the
 * bytes; towards UTF-8, surrogate pairs are joined and PutUtf8 encodes. The overloads that fill
 * `out` clear it first, so the input must not be a view of that same string.
 */
#include "services/internal/Utf16.h"

#include <cstdint>

namespace Gameplay::Game::Services::Internal {
namespace {

constexpr char32_t Replacement = 0xFFFD;

void PutUnit(std::string& out, std::uint16_t unit) {
    out += static_cast<char>(unit & 0xff);
    out += static_cast<char>(unit >> 8);
}

// Does not check its input: callers pass no surrogates and nothing above 0x10FFFF. U+20AC takes
// the three-byte branch and gives E2 82 AC.
void PutUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

/// Decodes one code point at `i`, advancing it; invalid sequences give U+FFFD
/// and consume one byte.
char32_t NextCodePoint(std::string_view s, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    // Length 0 marks 0x80 to 0xBF, continuation bytes that cannot start a sequence.
    int length = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : b0 >= 0xC0 ? 2 : 0;
    if (length == 0 || b0 > 0xF4 || i + static_cast<std::size_t>(length) > s.size()) {
        ++i;
        return Replacement;
    }
    // Keeps the lead byte's payload bits: for length 3 the mask is 0x0F, so E2 gives 2.
    char32_t c = b0 & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(i + static_cast<std::size_t>(k));
        if ((b & 0xC0) != 0x80) {
            // Skipping only the lead byte lets the byte that broke the sequence be decoded on its
            // own: E2 41 42 gives U+FFFD, "A", "B".
            ++i;
            return Replacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Indexed by length, the least value that needs that many bytes; it rejects overlong forms
    // such as C0 80, which would decode to 0.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < Smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
        ++i;
        return Replacement;
    }
    i += static_cast<std::size_t>(length);
    return c;
}

} // namespace

std::string Utf8ToUtf16Le(std::string_view utf8) {
    std::string out;
    Utf8ToUtf16Le(utf8, out);
    return out;
}

void Utf8ToUtf16Le(std::string_view utf8, std::string& out) {
    out.clear();
    // Enough for any input: one byte yields at most one two-byte unit, and four bytes yield at
    // most a pair.
    out.reserve(utf8.size() * 2);
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t c = NextCodePoint(utf8, i);
        if (c >= 0x10000) {
            // U+1F600 becomes 0xF600 here; its top ten bits give D83D and its low ten DE00.
            c -= 0x10000;
            PutUnit(out, static_cast<std::uint16_t>(0xD800 + (c >> 10)));
            PutUnit(out, static_cast<std::uint16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            PutUnit(out, static_cast<std::uint16_t>(c));
        }
    }
}

std::string Utf16LeToUtf8(std::string_view utf16) {
    std::string out;
    Utf16LeToUtf8(utf16, out);
    return out;
}

void Utf16LeToUtf8(std::string_view utf16, std::string& out) {
    out.clear();
    out.reserve(utf16.size());
    auto unit = [&](std::size_t k) {
        return static_cast<std::uint16_t>(static_cast<unsigned char>(utf16[k]) |
                                          (static_cast<unsigned char>(utf16[k + 1]) << 8));
    };
    std::size_t i = 0;
    for (; i + 1 < utf16.size(); i += 2) {
        std::uint16_t u = unit(i);
        // The bound i + 3 ensures that both bytes of the following unit exist.
        if (u >= 0xD800 && u <= 0xDBFF && i + 3 < utf16.size()) {
            std::uint16_t low = unit(i + 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                PutUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (low - 0xDC00));
                // Skips the low surrogate; the loop's own step skips the high one.
                i += 2;
                continue;
            }
        }
        // A high surrogate without its partner consumes only itself, so the next unit is still
        // decoded normally.
        PutUtf8(out, u >= 0xD800 && u <= 0xDFFF ? Replacement : u);
    }
    if (i < utf16.size())
        PutUtf8(out, Replacement);
}

} // namespace Gameplay::Game::Services::Internal
