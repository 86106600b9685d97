#include "engine/MemoryPreferences.h"

#include "engine/Log.h"

#include <cstring>

namespace Engine {
namespace {

template <class T> const T* Find(const Internal::PreferenceMap& entries, std::string_view key) {
    auto it = entries.find(key);
    return it == entries.end() ? nullptr : std::get_if<T>(&it->second);
}

bool SameValue(const Internal::PreferenceValue& a, const Internal::PreferenceValue& b) {
    if (a.index() != b.index())
        return false;
    // Floats compare by bits so that NaN and -0 count as changes exactly when they are.
    if (const float* fa = std::get_if<float>(&a)) {
        float fb = std::get<float>(b);
        return std::memcmp(fa, &fb, sizeof fb) == 0;
    }
    return a == b;
}

} // namespace

MemoryPreferences::MemoryPreferences() {
    ReserveNewEntries(SpareEntries);
}

namespace {
// Nodes made in a scratch map and taken out of it: a node handle holds its key and value
// strings with the room they were given.
void TopUp(std::vector<Internal::PreferenceMap::node_type>& spares, std::size_t count, bool text) {
    if (spares.size() >= count)
        return;
    Internal::PreferenceMap scratch;
    for (std::size_t i = spares.size(); i < count; ++i) {
        std::string key = std::to_string(i);
        key.reserve(MemoryPreferences::SpareKeyRoom);
        Internal::PreferenceValue value{std::int32_t{0}};
        if (text) {
            std::string room;
            room.reserve(MemoryPreferences::SpareValueRoom);
            value = std::move(room);
        }
        scratch.emplace(std::move(key), std::move(value));
    }
    spares.reserve(count);
    while (!scratch.empty())
        spares.push_back(scratch.extract(scratch.begin()));
}
} // namespace

void MemoryPreferences::ReserveNewEntries(std::size_t count) {
    TopUp(_textSpares, count, true);
    TopUp(_numberSpares, count, false);
}

bool MemoryPreferences::HasKey(std::string_view key) const {
    return _entries.find(key) != _entries.end();
}

std::string MemoryPreferences::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* v = Find<std::string>(_entries, key);
    return v ? *v : std::string(defaultValue);
}

std::int32_t MemoryPreferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
    const auto* v = Find<std::int32_t>(_entries, key);
    return v ? *v : defaultValue;
}

float MemoryPreferences::GetFloat(std::string_view key, float defaultValue) const {
    const auto* v = Find<float>(_entries, key);
    return v ? *v : defaultValue;
}

bool MemoryPreferences::ReadString(std::string_view key, std::string& into) const {
    auto it = _entries.find(key);
    if (it == _entries.end())
        return false;
    const auto* v = std::get_if<std::string>(&it->second);
    if (v)
        into.assign(*v);
    else
        into.clear();
    return true;
}

void MemoryPreferences::SetString(std::string_view key, std::string_view value) {
    if (value.size() > _limits.maxValueBytes) {
        Log::Error("Preferences: value of " + std::to_string(value.size()) + " bytes is longer than " +
                   std::to_string(_limits.maxValueBytes) + "; not stored");
        return;
    }
    // A string entry takes the new text into its own storage: rewriting a saved value
    // of the same size or smaller makes no heap call.
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        if (auto* held = std::get_if<std::string>(&it->second)) {
            if (*held == value)
                return;
            held->assign(value);
        } else {
            it->second = std::string(value);
        }
        OnChanged();
        return;
    }
    Internal::PreferenceValue* made = Add(key, _textSpares);
    if (!made)
        return;
    // Text spares, and entries made when they run out, all hold a string already.
    std::get<std::string>(*made).assign(value);
    OnChanged();
}

void MemoryPreferences::SetInt(std::string_view key, std::int32_t value) {
    SetNumber(key, value);
}
void MemoryPreferences::SetFloat(std::string_view key, float value) {
    SetNumber(key, value);
}

void MemoryPreferences::SetNumber(std::string_view key, Internal::PreferenceValue value) {
    auto it = _entries.find(key);
    if (it != _entries.end()) {
        if (SameValue(it->second, value))
            return;
        it->second = std::move(value);
    } else {
        Internal::PreferenceValue* made = Add(key, _numberSpares);
        if (!made)
            return;
        *made = std::move(value);
    }
    OnChanged();
}

Internal::PreferenceValue* MemoryPreferences::Add(std::string_view key, Spares& spares) {
    if (key.size() > _limits.maxKeyBytes) {
        Log::Error("Preferences: key of " + std::to_string(key.size()) + " bytes is longer than " +
                   std::to_string(_limits.maxKeyBytes) + "; not stored");
        return nullptr;
    }
    if (_entries.size() >= _limits.maxEntries) {
        Log::Error("Preferences: already " + std::to_string(_entries.size()) + " entries; not stored");
        return nullptr;
    }
    if (spares.empty())
        return &_entries.emplace(std::string(key), std::string()).first->second;
    Internal::PreferenceMap::node_type node = std::move(spares.back());
    spares.pop_back();
    node.key().assign(key);
    return &_entries.insert(std::move(node)).position->second;
}

void MemoryPreferences::Retire(Internal::PreferenceMap::node_type node) {
    // Kept among the spares of its kind, only up to the room made for them (the spares
    // never grow), and only when small: a deleted 200 KiB value is not worth holding on to.
    constexpr std::size_t MostKept = 8 * SpareValueRoom;
    const auto* text = std::get_if<std::string>(&node.mapped());
    Spares& spares = text ? _textSpares : _numberSpares;
    if (spares.size() < spares.capacity() && node.key().capacity() <= MostKept &&
        (!text || text->capacity() <= MostKept))
        spares.push_back(std::move(node));
}

void MemoryPreferences::DeleteKey(std::string_view key) {
    auto it = _entries.find(key);
    if (it == _entries.end())
        return;
    Retire(_entries.extract(it));
    OnChanged();
}

void MemoryPreferences::DeleteAll() {
    if (_entries.empty())
        return;
    while (!_entries.empty())
        Retire(_entries.extract(_entries.begin()));
    OnChanged();
}

std::vector<std::string> MemoryPreferences::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(_entries.size());
    for (const auto& [key, value] : _entries)
        keys.push_back(key);
    return keys;
}

} // namespace Engine
