#pragma once

#include "engine/IPreferences.h"
#include "engine/internal/PreferencesFormat.h"

#include <vector>

namespace Engine {

/// Preferences held in memory only: for tests, and the base of the file-backed
/// store. Refuses (with a logged error) keys and values longer than the store
/// file can hold, so nothing that was accepted is lost at the next load.
///
/// Spare entries with room for a key and a value are made with the store and by
/// ReserveNewEntries (and deleted entries go back to them), so the first save of a
/// progress entry in play (a tutorial's flag, a level's first time) makes no heap call.
/// Text and number entries have spares of their own: a number would drop a text spare's
/// room for its value.
class MemoryPreferences : public IPreferences {
public:
    /// Entries made ahead with the store, and the room each has for its key and its string
    /// value (a protected date's Base64 text is 88 bytes).
    static constexpr std::size_t SpareEntries = 32;
    static constexpr std::size_t SpareKeyRoom = 64;
    static constexpr std::size_t SpareValueRoom = 128;

    MemoryPreferences();
    MemoryPreferences(const MemoryPreferences&) = delete;
    MemoryPreferences& operator=(const MemoryPreferences&) = delete;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    bool ReadString(std::string_view key, std::string& into) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
    /// Tops the spare entries of each kind (text, number) up to `count`.
    void ReserveNewEntries(std::size_t count) override;
    void DeleteKey(std::string_view key) override;
    void DeleteAll() override;
    void Save() override {}
    std::vector<std::string> Keys() const override;

protected:
    /// Called after every change that altered the contents.
    virtual void OnChanged() {}

    const Internal::PreferenceMap& Entries() const { return _entries; }
    void ReplaceEntries(Internal::PreferenceMap entries) { _entries = std::move(entries); }
    const Internal::PreferencesLimits& Limits() const { return _limits; }

private:
    /// Sets an int or float entry.
    void SetNumber(std::string_view key, Internal::PreferenceValue value);
    using Spares = std::vector<Internal::PreferenceMap::node_type>;
    /// A new entry under `key` (from `spares` while any are left), or null, logged, when
    /// the store may hold no more or the key is too long.
    Internal::PreferenceValue* Add(std::string_view key, Spares& spares);
    void Retire(Internal::PreferenceMap::node_type node);

    Internal::PreferenceMap _entries;
    Spares _textSpares;   ///< with room for a string value
    Spares _numberSpares; ///< holding a number
    Internal::PreferencesLimits _limits;
};

} // namespace Engine
