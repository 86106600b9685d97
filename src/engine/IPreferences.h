#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// The engine's key/value preferences: string, int and float entries under
/// text keys. A getter returns its default when the key is missing or holds
/// another type. Main thread only.
class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
    virtual std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
    /// Puts the string under `key` into `into` (empty when the entry holds another
    /// type) and returns true; returns false, leaving `into` alone, when the key is
    /// missing. Stores that can copy into `into`'s own storage do so.
    virtual bool ReadString(std::string_view key, std::string& into) const {
        if (!HasKey(key))
            return false;
        into = GetString(key);
        return true;
    }

    /// Replaces any earlier entry under `key`, whatever its type. Nothing is
    /// written to disk here.
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, std::int32_t value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;

    /// Makes room ahead for `count` entries not in the store yet, so that setting them
    /// later, in play, makes no heap call (in stores that can). Nothing is set or written.
    virtual void ReserveNewEntries(std::size_t count) { (void)count; }

    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    /// Writes the store to disk now (a no-op for stores that live in memory).
    virtual void Save() = 0;

    /// Every key, in byte order.
    virtual std::vector<std::string> Keys() const = 0;
};

} // namespace Engine
