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
#include <vector>

namespace Gameplay::Game::Services {
namespace {

constexpr std::size_t Block = 8;

std::string Hex(const unsigned char* bytes, std::size_t n) {
    static constexpr char Digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        out += Digits[bytes[i] >> 4];
        out += Digits[bytes[i] & 0xf];
    }
    return out;
}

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
    : _store(store), _deviceId(std::move(deviceId)), _secrets(std::move(secrets)) {}

std::string PlayerPrefsSafe::StoredKey(std::string_view key) const {
    std::string input(key);
    input += _secrets.SecretKey;
    input += _deviceId;
    unsigned char digest[16];
    mbedtls_md5_ret(reinterpret_cast<const unsigned char*>(input.data()), input.size(), digest);
    return Hex(digest, sizeof digest);
}

std::string PlayerPrefsSafe::Encrypt(std::string_view text) const {
    std::string plain = Internal::Utf8ToUtf16Le(text);
    std::size_t pad = Block - plain.size() % Block; // 1..8: a whole block when already aligned
    plain.append(pad, static_cast<char>(pad));
    std::vector<unsigned char> cipher(plain.size());
    if (!DesCbc(_secrets, MBEDTLS_DES_ENCRYPT, reinterpret_cast<const unsigned char*>(plain.data()),
                cipher.data(), cipher.size()))
        return {};
    std::size_t length = 0;
    mbedtls_base64_encode(nullptr, 0, &length, cipher.data(), cipher.size());
    std::string out(length, '\0');
    mbedtls_base64_encode(reinterpret_cast<unsigned char*>(out.data()), out.size(), &length, cipher.data(),
                          cipher.size());
    out.resize(length);
    return out;
}

std::optional<std::string> PlayerPrefsSafe::Decrypt(std::string_view stored) const {
    std::size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(stored.data());
    int rc = mbedtls_base64_decode(nullptr, 0, &length, in, stored.size());
    if (rc != 0 && rc != MBEDTLS_ERR_BASE64_BUFFER_TOO_SMALL)
        return std::nullopt;
    std::vector<unsigned char> cipher(length);
    if (mbedtls_base64_decode(cipher.data(), cipher.size(), &length, in, stored.size()) != 0)
        return std::nullopt;
    cipher.resize(length);
    if (cipher.empty() || cipher.size() % Block != 0)
        return std::nullopt;

    std::vector<unsigned char> plain(cipher.size());
    if (!DesCbc(_secrets, MBEDTLS_DES_DECRYPT, cipher.data(), plain.data(), plain.size()))
        return std::nullopt;
    unsigned pad = plain.back();
    if (pad == 0 || pad > Block)
        return std::nullopt;
    for (std::size_t i = plain.size() - pad; i < plain.size(); ++i)
        if (plain[i] != pad)
            return std::nullopt;
    return Internal::Utf16LeToUtf8(
        std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size() - pad));
}

std::string PlayerPrefsSafe::IntText(std::int32_t value) {
    return std::to_string(value);
}

std::string PlayerPrefsSafe::FloatText(float value) {
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value > 0 ? "Infinity" : "-Infinity";
    char buf[32];
    // %.7G's rule, without the locale: fixed for exponents -4..6, trailing zeros dropped.
    auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 7);
    std::string text(buf, r.ptr);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

std::optional<std::int32_t> PlayerPrefsSafe::ParseInt(std::string_view text) {
    text = TrimSpace(text);
    bool plus = !text.empty() && text.front() == '+';
    if (plus)
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+' || (plus && text.front() == '-'))
        return std::nullopt;
    std::int32_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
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
    _store.SetString(StoredKey(key), Encrypt(value));
}

void PlayerPrefsSafe::SetInt(std::string_view key, std::int32_t value) {
    SetString(key, IntText(value));
}
void PlayerPrefsSafe::SetFloat(std::string_view key, float value) {
    SetString(key, FloatText(value));
}

std::optional<std::string> PlayerPrefsSafe::TryGetString(std::string_view key) const {
    std::string stored = StoredKey(key);
    if (!_store.HasKey(stored))
        return std::nullopt;
    return Decrypt(_store.GetString(stored));
}

std::optional<std::int32_t> PlayerPrefsSafe::TryGetInt(std::string_view key) const {
    auto text = TryGetString(key);
    return text ? ParseInt(*text) : std::nullopt;
}

std::optional<float> PlayerPrefsSafe::TryGetFloat(std::string_view key) const {
    auto text = TryGetString(key);
    return text ? ParseFloat(*text) : std::nullopt;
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
    return _store.HasKey(StoredKey(key));
}
void PlayerPrefsSafe::DeleteKey(std::string_view key) {
    _store.DeleteKey(StoredKey(key));
}
void PlayerPrefsSafe::DeleteAll() {
    _store.DeleteAll();
}
void PlayerPrefsSafe::Save() {
    _store.Save();
}

} // namespace Gameplay::Game::Services
