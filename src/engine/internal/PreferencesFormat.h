#pragma once

// The on-disk layout of the preferences store. Standard library only, so the
// fuzz target can build it on its own.
//
//   RoachRelayPreferences 1 <entry count>\n
//   <type s|i|f> <key bytes> <value bytes>\n<key><value>\n      (once per entry)
//   end <FNV-1a 64 of everything before "end", 16 lowercase hex digits>\n
//
// Keys and values are raw bytes (lengths first, so any byte may appear); int
// and float values are their decimal text. Entries are written in key order.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine::Internal {

using PreferenceValue = std::variant<std::string, std::int32_t, float>;
using PreferenceMap = std::map<std::string, PreferenceValue, std::less<>>;

/// What a store file may hold. The reader checks every length against these
/// before it allocates; the store refuses to hold more than they allow, so
/// whatever it writes it can read back.
struct PreferencesLimits {
    std::size_t maxFileBytes = 32u << 20;
    std::size_t maxEntries = 100000;
    std::size_t maxKeyBytes = 4096;
    std::size_t maxValueBytes = 256u << 10;
};

inline constexpr int PreferencesFormatVersion = 1;

std::string EncodePreferences(const PreferenceMap& entries);
/// The same bytes, written over `out` in its own storage: a store that keeps its buffer
/// (with room) encodes without a heap call.
void EncodePreferences(const PreferenceMap& entries, std::string& out);

/// Fills `out` from `bytes`. Returns an empty string on success, else what is
/// wrong ("entry 3: key of 99999 bytes, at most 4096"); `out` is then left empty.
std::string DecodePreferences(std::string_view bytes, PreferenceMap& out,
                              const PreferencesLimits& limits = {});

} // namespace Engine::Internal
