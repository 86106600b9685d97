#pragma once

#include "engine/IPreferences.h"
#include "engine/internal/PreferencesFormat.h"

namespace Engine {

/// Preferences held in memory only: for tests, and the base of the file-backed
/// store. Refuses (with a logged error) keys and values longer than the store
/// file can hold, so nothing that was accepted is lost at the next load.
class MemoryPreferences : public IPreferences {
public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const override;
    std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const override;
    float GetFloat(std::string_view key, float defaultValue = 0) const override;
    bool ReadString(std::string_view key, std::string& into) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, std::int32_t value) override;
    void SetFloat(std::string_view key, float value) override;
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
    void Set(std::string_view key, Internal::PreferenceValue value);

    Internal::PreferenceMap _entries;
    Internal::PreferencesLimits _limits;
};

} // namespace Engine
