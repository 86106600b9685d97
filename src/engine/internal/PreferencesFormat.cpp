/*
 * Writes a map of preferences as one block of bytes with lengths and a checksum, and reads such a
 * block back. Encoding appends header, entries and end line in that order and hashes what it has
 * built before the end line goes on. Decoding walks the same layout with a Reader, tests the
 * lengths against the limits and the bytes left before it copies an entry, and compares the
 * checksum last. A format error comes back as text, and the caller's map is then empty.
 */
#include "engine/internal/PreferencesFormat.h"

#include <charconv>
#include <system_error>

namespace Engine::Internal {
namespace {

constexpr std::string_view Magic = "RoachRelayPreferences ";
constexpr std::string_view Trailer = "end ";
constexpr std::size_t NumberTextMax = 32; // longest int or float text we accept

// The bytes are taken as unsigned char, since a negative char would be sign-extended and change
// the upper bits of the hash. The multiplication is meant to wrap at 64 bits.
std::uint64_t Fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

constexpr std::size_t Hex16Digits = 16;

// Fills from the right, one hex digit per four bits, and keeps leading zeros: 0x1f gives fourteen
// zeros and then "1f". No terminator is written, so callers pass the length along.
void Hex16(std::uint64_t v, char (&out)[Hex16Digits]) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (int i = 15; i >= 0; --i, v >>= 4)
        out[static_cast<std::size_t>(i)] = Digits[v & 0xf];
}

// Follows the order of the types in PreferenceValue; reordering the variant would change the
// letters written to files.
char TypeLetter(const PreferenceValue& v) {
    switch (v.index()) {
    case 0:
        return 's';
    case 1:
        return 'i';
    default:
        return 'f';
    }
}

/// The value's text: a string as it is, a number written into `buf`.
std::string_view ValueText(const PreferenceValue& v, char (&buf)[NumberTextMax]) {
    // The returned view points into `v` or into `buf`, so both must stay alive and unchanged while
    // it is used.
    if (const auto* s = std::get_if<std::string>(&v))
        return *s;
    std::to_chars_result r = std::holds_alternative<std::int32_t>(v)
                                 ? std::to_chars(buf, buf + sizeof buf, std::get<std::int32_t>(v))
                                 : std::to_chars(buf, buf + sizeof buf, std::get<float>(v)); // shortest exact
    return std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

// 24 characters hold any 64-bit count, which has at most 20 digits.
void AppendNumber(std::string& out, std::size_t n) {
    char buf[24];
    std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, n);
    out.append(buf, r.ptr);
}

/// A cursor over the file that never reads past its end.
class Reader {
public:
    explicit Reader(std::string_view bytes) : _bytes(bytes) {}

    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _bytes.size() - _pos; }
    bool AtEnd() const { return _pos == _bytes.size(); }

    // Moves the cursor only on a match. Near the end substr gives a shorter piece, which then
    // simply compares unequal.
    bool Literal(std::string_view text) {
        if (_bytes.substr(_pos, text.size()) != text)
            return false;
        _pos += text.size();
        return true;
    }
    bool Byte(char& c) {
        if (AtEnd())
            return false;
        c = _bytes[_pos++];
        return true;
    }
    /// A decimal number of 1 to 10 digits without a sign or leading zeros,
    /// followed by `end`.
    bool Number(std::uint64_t& value, char end) {
        // The limit of ten digits keeps the value below 10^10, so neither it nor the sum of two
        // such lengths can overflow 64 bits. An eleventh digit is left unread and fails the match
        // with `end`. "0" passes, "007" does not. After a failure the cursor may already have
        // moved.
        std::size_t start = _pos;
        value = 0;
        while (!AtEnd() && _bytes[_pos] >= '0' && _bytes[_pos] <= '9' && _pos - start < 10)
            value = value * 10 + static_cast<std::uint64_t>(_bytes[_pos++] - '0');
        std::size_t digits = _pos - start;
        if (digits == 0 || (digits > 1 && _bytes[start] == '0'))
            return false;
        return Literal(std::string_view(&end, 1));
    }
    // Does no check of its own: n must not exceed Remaining(), or the cursor passes the end and
    // Remaining() wraps around. The view points into the file's bytes.
    std::string_view Take(std::size_t n) {
        std::string_view s = _bytes.substr(_pos, n);
        _pos += n;
        return s;
    }

private:
    std::string_view _bytes;
    std::size_t _pos = 0;
};

std::string EntryError(std::uint64_t index, const std::string& what) {
    return "entry " + std::to_string(index + 1) + ": " + what;
}

template <class T> bool ParseWhole(std::string_view text, T& out) {
    if (text.empty())
        return false;
    // The whole text must be used up: "12x" stops at the x and is refused, and 2147483648 is out
    // of range for a 32-bit integer.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// Returns the error text, empty on success. Entries are added as they are read, so `out` may be
// partly filled after a failure; DecodePreferences clears it.
std::string Decode(std::string_view bytes, PreferenceMap& out, const PreferencesLimits& limits) {
    if (bytes.size() > limits.maxFileBytes)
        return "file of " + std::to_string(bytes.size()) + " bytes, at most " +
               std::to_string(limits.maxFileBytes);
    Reader r(bytes);
    if (!r.Literal(Magic))
        return "not a preferences file (bad header)";
    std::uint64_t version = 0, count = 0;
    if (!r.Number(version, ' '))
        return "bad format version";
    // Tested before the rest is interpreted, so another version is reported as such and not as a
    // damaged entry.
    if (version != PreferencesFormatVersion)
        return "format version " + std::to_string(version) + " is not " +
               std::to_string(PreferencesFormatVersion) + " (written by another version of the game?)";
    if (!r.Number(count, '\n'))
        return "bad entry count";
    if (count > limits.maxEntries)
        return std::to_string(count) + " entries, at most " + std::to_string(limits.maxEntries);

    for (std::uint64_t i = 0; i < count; ++i) {
        char type = 0;
        std::uint64_t keyBytes = 0, valueBytes = 0;
        if (!r.Byte(type) || (type != 's' && type != 'i' && type != 'f'))
            return EntryError(i, "unknown entry type");
        if (!r.Literal(" ") || !r.Number(keyBytes, ' ') || !r.Number(valueBytes, '\n'))
            return EntryError(i, "bad entry header");
        if (keyBytes > limits.maxKeyBytes)
            return EntryError(i, "key of " + std::to_string(keyBytes) + " bytes, at most " +
                                     std::to_string(limits.maxKeyBytes));
        // Numbers get the small limit of the buffer they are written from, whatever the limit for
        // strings is.
        std::size_t valueMax = type == 's' ? limits.maxValueBytes : NumberTextMax;
        if (valueBytes > valueMax)
            return EntryError(i, "value of " + std::to_string(valueBytes) + " bytes, at most " +
                                     std::to_string(valueMax));
        // The extra byte is the line break after the value: key "hp" with value "100" needs 2 + 3
        // + 1 = 6 bytes. This test is what keeps both Take calls inside the file.
        if (r.Remaining() < keyBytes + valueBytes + 1)
            return EntryError(i, "file ends inside the entry");
        std::string_view key = r.Take(keyBytes);
        std::string_view value = r.Take(valueBytes);
        if (!r.Literal("\n"))
            return EntryError(i, "no line break after the value");

        PreferenceValue parsed;
        if (type == 's') {
            parsed = std::string(value);
        } else if (type == 'i') {
            std::int32_t n = 0;
            if (!ParseWhole(value, n))
                return EntryError(i, "not a 32-bit integer");
            parsed = n;
        } else {
            float f = 0;
            if (!ParseWhole(value, f))
                return EntryError(i, "not a float");
            parsed = f;
        }
        // emplace leaves an existing key alone and reports false, so a repeated key is an error
        // and does not overwrite. The order of the keys is not checked.
        if (!out.emplace(std::string(key), std::move(parsed)).second)
            return EntryError(i, "key appears twice");
    }

    // Marks the end of the hashed part: header and entries, without the end line.
    std::size_t checked = r.Position();
    // Once the trailer word is read, exactly 16 digits and a line break must remain, so extra
    // bytes after the end line are refused too.
    if (!r.Literal(Trailer) || r.Remaining() != 17)
        return "missing or damaged end line (file cut short?)";
    std::string_view stored = r.Take(16);
    if (!r.Literal("\n"))
        return "missing or damaged end line (file cut short?)";
    char sum[Hex16Digits];
    Hex16(Fnv1a(bytes.substr(0, checked)), sum);
    // Compared as text, so uppercase digits do not match.
    if (stored != std::string_view(sum, Hex16Digits))
        return "checksum does not match the contents";
    return {};
}

} // namespace

std::string EncodePreferences(const PreferenceMap& entries) {
    std::string out;
    EncodePreferences(entries, out);
    return out;
}

void EncodePreferences(const PreferenceMap& entries, std::string& out) {
    // Replaces the old contents but keeps the string's storage. No limits are checked here; the
    // caller has to keep the map within them.
    out.assign(Magic);
    AppendNumber(out, static_cast<std::size_t>(PreferencesFormatVersion));
    out += ' ';
    AppendNumber(out, entries.size());
    out += '\n';
    // The int 100 under key "hp" becomes the line "i 2 3" followed by the line "hp100". The map's
    // sorted order makes equal maps give equal bytes.
    for (const auto& [key, value] : entries) {
        char buf[NumberTextMax];
        std::string_view text = ValueText(value, buf);
        out += TypeLetter(value);
        out += ' ';
        AppendNumber(out, key.size());
        out += ' ';
        AppendNumber(out, text.size());
        out += '\n';
        out += key;
        out += text;
        out += '\n';
    }
    char sum[Hex16Digits];
    // Must run before the trailer is added, so that it covers the same bytes the decoder hashes.
    Hex16(Fnv1a(out), sum);
    out += Trailer;
    out.append(sum, Hex16Digits);
    out += '\n';
}

std::string DecodePreferences(std::string_view bytes, PreferenceMap& out, const PreferencesLimits& limits) {
    // Cleared up front because leftover entries would be taken for repeated keys.
    out.clear();
    std::string error = Decode(bytes, out, limits);
    if (!error.empty())
        out.clear();
    return error;
}

} // namespace Engine::Internal
