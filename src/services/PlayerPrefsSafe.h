#pragma once

#include "engine/IPreferences.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Gameplay::Game::Services {

/// The fixed values of the protected-preferences format. Entries written with
/// other values cannot be found or decrypted, so these never change once
/// players have progress. Never log them.
struct PlayerPrefsSafeSecrets {
    std::string SecretKey;                ///< 8 decimal digits, appended to every key before hashing
    std::array<std::uint8_t, 8> RgbKey{}; ///< DES key
    std::array<std::uint8_t, 8> RgbIv{};  ///< DES initialisation vector

    /// The "save" object of content/settings.json. Throws Engine::ContentError
    /// naming the setting that is missing or malformed (never its value).
    static PlayerPrefsSafeSecrets FromSettings();
};

/// Progress values in the engine's preferences without their keys or values
/// being readable: the stored key is the lowercase hex MD5 of key + SecretKey +
/// device id; the stored value is Base64 of DES-CBC (PKCS #7) over the UTF-16LE
/// value text. Getters fall back to the caller's default, silently, when the
/// entry is missing or cannot be decoded. Setters do not write to disk.
///
/// Holds a reference to the store it wraps. Main thread only: reads and writes
/// go through buffers it keeps (sized at construction), so a value that fits
/// them is stored or read back without a heap call. It has the store make room for
/// the new entries a run of the game may add, so their first saves in play make none
/// either.
class PlayerPrefsSafe {
public:
    /// More new entries than a run from a new game to the last level makes: a best time
    /// for each of the 50 levels, the tutorial flag and the other progress keys.
    static constexpr std::size_t NewEntriesAhead = 128;

    PlayerPrefsSafe(Engine::IPreferences& store, std::string deviceId, PlayerPrefsSafeSecrets secrets);

    void SetString(std::string_view key, std::string_view value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
    void SetFloat(std::string_view key, float value);
    float GetFloat(std::string_view key, float defaultValue = 0) const;

    /// The decoded value, or nothing when the entry is missing or undecodable
    /// (HasKey tells the two apart).
    std::optional<std::string> TryGetString(std::string_view key) const;
    std::optional<std::int32_t> TryGetInt(std::string_view key) const;
    std::optional<float> TryGetFloat(std::string_view key) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    /// Empties the whole store, entries this class did not write included.
    void DeleteAll();
    void Save();

    /// The key under which `key` is stored: 32 lowercase hex digits.
    std::string StoredKey(std::string_view key) const;
    static constexpr std::size_t StoredKeyLength = 32;
    /// The same key written into `out`, without a heap call.
    void StoredKey(std::string_view key, std::array<char, StoredKeyLength>& out) const;

    /// The value texts: decimal integers; floats with at most 7 significant
    /// digits, fixed-point for decimal exponents -4 to 6, else d.ddddddE+XX,
    /// always with a full stop.
    static std::string IntText(std::int32_t value);
    static std::string FloatText(float value);
    /// The same text written into `buf`.
    static std::string_view FloatText(float value, char (&buf)[32]);
    /// White space around and a leading sign allowed; nothing on failure.
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<float> ParseFloat(std::string_view text);

    Engine::IPreferences& Store() const { return _store; }

private:
    /// Encrypts into _encoded; false when the cipher refused.
    bool Encrypt(std::string_view text) const;
    /// Reads and decrypts the entry under `key` into _text; false when it is missing
    /// or cannot be decoded.
    bool Read(std::string_view key) const;
    bool Decrypt(std::string_view stored) const;

    Engine::IPreferences& _store;
    std::string _deviceId;
    PlayerPrefsSafeSecrets _secrets;

    // Working storage of Encrypt/Read: kept between calls so values of the usual
    // sizes (numbers, dates) cost no heap call after construction.
    mutable std::array<char, StoredKeyLength> _key{};
    mutable std::string _plain;
    mutable std::string _cipher;
    mutable std::string _encoded;
    mutable std::string _text;
};

} // namespace Gameplay::Game::Services
