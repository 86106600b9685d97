/*
 * Keeps preferences under hashed names with encrypted values. A write hashes the key into _key,
 * turns the text into UTF-16LE, pads it, encrypts it with DES-CBC and stores it as Base64; a read
 * undoes these steps and leaves the text in _text. Numbers travel as text. A value that is
 * missing, cannot be decrypted or has the wrong form gives nothing, and the Get methods then
 * return the caller's default. Reads and writes share the same buffers, even in const methods, so
 * calls must not overlap.
 */
#include "services/PlayerPrefsSafe.h"

#include "engine/JsonFile.h"
#include "engine/Settings.h"
#include "services/internal/Utf16.h"

#include <mbedtls/base64.h>
#include <mbedtls/des.h>
#include <mbedtls/md5.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace Gameplay::Game::Services {
namespace {

constexpr std::size_t Block = 8;

// Writes 2 * n characters and no terminating null; out must have that room.
void Hex(const unsigned char* bytes, std::size_t n, char* out) {
    static constexpr char Digits[] = "0123456789abcdef";
    for (std::size_t i = 0; i < n; ++i) {
        out[2 * i] = Digits[bytes[i] >> 4];
        out[2 * i + 1] = Digits[bytes[i] & 0xf];
    }
}

/// Room kept for a value's text: numbers and dates fit many times over.
constexpr std::size_t KeptValueBytes = 256;

int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::array<std::uint8_t, 8> EightBytes(std::string_view path) {
    std::string text = Engine::Settings::String(path);
    std::array<std::uint8_t, 8> bytes{};
    bool ok = text.size() == 16;
    // Stops at the first bad pair; ok is false from the start when the length is wrong, so text is
    // not indexed past its end.
    for (std::size_t i = 0; ok && i < 8; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        ok = hi >= 0 && lo >= 0;
        bytes[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    if (!ok)
        throw Engine::ContentError("settings.json: " + std::string(path) +
                                   ": expected 16 hexadecimal digits");
    return bytes;
}

std::string_view TrimSpace(std::string_view s) {
    auto space = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!s.empty() && space(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && space(s.back()))
        s.remove_suffix(1);
    return s;
}

/// A fresh DES-CBC pass; mbedTLS updates the IV it is given, so it gets a copy.
bool DesCbc(const PlayerPrefsSafeSecrets& secrets, int mode, const unsigned char* in, unsigned char* out,
            std::size_t length) {
    mbedtls_des_context des;
    mbedtls_des_init(&des);
    // DES needs a different key schedule for each direction. length must be a multiple of 8, or
    // mbedTLS refuses the CBC call.
    int rc = mode == MBEDTLS_DES_ENCRYPT ? mbedtls_des_setkey_enc(&des, secrets.RgbKey.data())
                                         : mbedtls_des_setkey_dec(&des, secrets.RgbKey.data());
    unsigned char iv[Block];
    std::memcpy(iv, secrets.RgbIv.data(), Block);
    if (rc == 0)
        rc = mbedtls_des_crypt_cbc(&des, mode, length, iv, in, out);
    mbedtls_des_free(&des);
    return rc == 0;
}

} // namespace

PlayerPrefsSafeSecrets PlayerPrefsSafeSecrets::FromSettings() {
    PlayerPrefsSafeSecrets s;
    s.SecretKey = Engine::Settings::String("save.SecretKey");
    if (s.SecretKey.size() != 8 ||
        !std::all_of(s.SecretKey.begin(), s.SecretKey.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw Engine::ContentError("settings.json: save.SecretKey: expected 8 decimal digits");
    s.RgbKey = EightBytes("save.RgbKey");
    s.RgbIv = EightBytes("save.RgbIv");
    return s;
}

PlayerPrefsSafe::PlayerPrefsSafe(Engine::IPreferences& store, std::string deviceId,
                                 PlayerPrefsSafeSecrets secrets)
    : _store(store), _deviceId(std::move(deviceId)), _secrets(std::move(secrets)) {
    _text.reserve(KeptValueBytes);
    // Two bytes for each UTF-16 unit plus up to one block of padding: 256 * 2 + 8 = 520.
    _plain.reserve(KeptValueBytes * 2 + Block);
    _cipher.reserve(_plain.capacity());
    // Base64 makes 4 characters from 3 bytes; for 520 bytes this gives 697, the 696 characters and
    // the null that mbedTLS adds.
    _encoded.reserve(_plain.capacity() * 4 / 3 + 4);
    _store.ReserveNewEntries(NewEntriesAhead);
}

void PlayerPrefsSafe::StoredKey(std::string_view key, std::array<char, StoredKeyLength>& out) const {
    // key + SecretKey + device id, hashed in three parts rather than joined first.
    mbedtls_md5_context md5;
    mbedtls_md5_init(&md5);
    mbedtls_md5_starts_ret(&md5);
    auto add = [&](std::string_view part) {
        mbedtls_md5_update_ret(&md5, reinterpret_cast<const unsigned char*>(part.data()), part.size());
    };
    // The parts and their order decide the stored name: a change to any of them, the device id
    // included, makes earlier entries unreachable.
    add(key);
    add(_secrets.SecretKey);
    add(_deviceId);
    unsigned char digest[16];
    mbedtls_md5_finish_ret(&md5, digest);
    mbedtls_md5_free(&md5);
    Hex(digest, sizeof digest, out.data());
}

std::string PlayerPrefsSafe::StoredKey(std::string_view key) const {
    std::array<char, StoredKeyLength> out;
    StoredKey(key, out);
    return std::string(out.data(), out.size());
}

bool PlayerPrefsSafe::Encrypt(std::string_view text) const {
    // The text "25" becomes 4 bytes, then gets 4 padding bytes of value 4 to fill one block. An
    // aligned or empty text gets 8 bytes of value 8, so the last byte is always a padding count.
    Internal::Utf8ToUtf16Le(text, _plain);
    std::size_t pad = Block - _plain.size() % Block; // 1..8: a whole block when already aligned
    _plain.append(pad, static_cast<char>(pad));
    _cipher.resize(_plain.size());
    auto* cipher = reinterpret_cast<unsigned char*>(_cipher.data());
    if (!DesCbc(_secrets, MBEDTLS_DES_ENCRYPT, reinterpret_cast<const unsigned char*>(_plain.data()), cipher,
                _cipher.size()))
        return false;
    std::size_t length = 0;
    // A call without a buffer only reports the size needed, the terminating null included.
    mbedtls_base64_encode(nullptr, 0, &length, cipher, _cipher.size());
    _encoded.resize(length);
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(_encoded.data()), _encoded.size(), &length, cipher,
                          _cipher.size());
    // The second call reports the length without the null, which is cut off here.
    _encoded.resize(length);
    return true;
}

bool PlayerPrefsSafe::Decrypt(std::string_view stored) const {
    std::size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
    // With no buffer mbedTLS reports the size and returns BUFFER_TOO_SMALL, which is the normal
    // result here; another error means the text is not valid Base64.
    int rc = mbedtls_base64_decode(nullptr, 0, &length, in, stored.size());
    if (rc != 0 && rc != MBEDTLS_ERR_BASE64_BUFFER_TOO_SMALL)
        return false;
    _cipher.resize(length);
    auto* cipher = reinterpret_cast<unsigned char*>(_cipher.data());
    if (mbedtls_base64_decode(cipher, _cipher.size(), &length, in, stored.size()) != 0)
        return false;
    _cipher.resize(length);
    // Encrypt produces at least one whole block, so an empty or uneven length cannot be its
    // output. This also catches the empty string that SetString stores when encryption fails.
    if (_cipher.empty() || _cipher.size() % Block != 0)
        return false;

    _plain.resize(_cipher.size());
    auto* plain = reinterpret_cast<unsigned char*>(_plain.data());
    if (!DesCbc(_secrets, MBEDTLS_DES_DECRYPT, cipher, plain, _plain.size()))
        return false;
    // The last byte tells how many to drop, from 1 to 8, and all of the dropped bytes must hold
    // that count. Text decrypted with a wrong key usually fails this test.
    unsigned pad = plain[_plain.size() - 1];
    if (pad == 0 || pad > Block)
        return false;
    for (std::size_t i = _plain.size() - pad; i < _plain.size(); ++i)
        if (plain[i] != pad)
            return false;
    Internal::Utf16LeToUtf8(std::string_view(_plain.data(), _plain.size() - pad), _text);
    return true;
}

bool PlayerPrefsSafe::Read(std::string_view key) const {
    // _encoded and _text hold this entry only until the next call that fills them. A false return
    // may leave an older value in _text, so callers must check the result before using it.
    StoredKey(key, _key);
    if (!_store.ReadString(std::string_view(_key.data(), _key.size()), _encoded))
        return false;
    return Decrypt(_encoded);
}

std::string PlayerPrefsSafe::IntText(std::int32_t value) {
    return std::to_string(value);
}

std::string PlayerPrefsSafe::FloatText(float value) {
    char buf[32];
    return std::string(FloatText(value, buf));
}

std::string_view PlayerPrefsSafe::FloatText(float value, char (&buf)[32]) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    // %.7G's rule, without the locale: fixed for exponents -4..6, trailing zeros dropped.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    // 12.5 stays 12.5, while 12345678 comes out as 1.234568e+07 and is returned as 1.234568E+07.
    // The view points into buf, so it lives no longer than that.
    std::replace(buf, r.ptr, 'e', 'E');
    return std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}

std::optional<std::int32_t> PlayerPrefsSafe::ParseInt(std::string_view text) {
    text = TrimSpace(text);
    bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    // from_chars takes no plus sign, so one is removed above. A second sign is refused: without
    // this test +-5 would be read as -5.
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-'))
        return std::nullopt;
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used and the value must fit: 12x and 2147483648 both give nothing.
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<float> PlayerPrefsSafe::ParseFloat(std::string_view text) {
    text = TrimSpace(text);
    if (text == "NaN")
        return std::nanf("");
    bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-'))
        return std::nullopt;
    float value = 0;
    auto [ptr, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

void PlayerPrefsSafe::SetString(std::string_view key, std::string_view value) {
    StoredKey(key, _key);
    // A refused cipher stores an empty value, as it always has: it reads back as missing.
    if (!Encrypt(value))
        _encoded.clear();
    _store.SetString(std::string_view(_key.data(), _key.size()), _encoded);
}

void PlayerPrefsSafe::SetInt(std::string_view key, std::int32_t value) {
    char buf[16];
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    SetString(key, std::string_view(buf, static_cast<std::size_t>(r.ptr - buf)));
}
void PlayerPrefsSafe::SetFloat(std::string_view key, float value) {
    char buf[32];
    SetString(key, FloatText(value, buf));
}

std::optional<std::string> PlayerPrefsSafe::TryGetString(std::string_view key) const {
    if (!Read(key))
        return std::nullopt;
    // Returns a copy, because the next read overwrites _text.
    return _text;
}

std::optional<std::int32_t> PlayerPrefsSafe::TryGetInt(std::string_view key) const {
    return Read(key) ? ParseInt(_text) : std::nullopt;
}

std::optional<float> PlayerPrefsSafe::TryGetFloat(std::string_view key) const {
    return Read(key) ? ParseFloat(_text) : std::nullopt;
}

std::string PlayerPrefsSafe::GetString(std::string_view key, std::string_view defaultValue) const {
    return TryGetString(key).value_or(std::string(defaultValue));
}

std::int32_t PlayerPrefsSafe::GetInt(std::string_view key, std::int32_t defaultValue) const {
    return TryGetInt(key).value_or(defaultValue);
}

float PlayerPrefsSafe::GetFloat(std::string_view key, float defaultValue) const {
    return TryGetFloat(key).value_or(defaultValue);
}

bool PlayerPrefsSafe::HasKey(std::string_view key) const {
    // Looks for the entry without decrypting it, so the answer can be true where TryGetString
    // gives nothing.
    StoredKey(key, _key);
    return _store.HasKey(std::string_view(_key.data(), _key.size()));
}
void PlayerPrefsSafe::DeleteKey(std::string_view key) {
    StoredKey(key, _key);
    _store.DeleteKey(std::string_view(_key.data(), _key.size()));
}
void PlayerPrefsSafe::DeleteAll() {
    _store.DeleteAll();
}
// The setters and deletes above do not call the store's Save; that happens only here.
void PlayerPrefsSafe::Save() {
    _store.Save();
}

} // namespace Gameplay::Game::Services
