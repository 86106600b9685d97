#pragma once

// Reading JSON that comes from outside the program (content, save records,
// settings). Include this only from .cpp files: nlohmann-json is slow to compile.

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine {

/// A content or data error. The message names the file and, where known, the
/// object and the field: "content/levels.json: levels[3].crew: expected a number".
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct JsonLimits {
    std::size_t maxBytes = 8u << 20; ///< files above this are refused before reading
    int maxDepth = 64;               ///< nesting deeper than this is refused while parsing
};

/// Parses text with a nesting cap enforced during the parse (a deep document
/// never gets built). Throws ContentError naming `source`.
nlohmann::json ParseJson(std::string_view text, std::string_view source, JsonLimits limits = {});

/// Whether `doc` is an object whose "version" is the whole number `version` (a
/// version of another type is no version, never a type error).
bool HasVersion(const nlohmann::json& doc, long long version);

/// Reads and parses a file; the size is checked before reading. Throws ContentError.
nlohmann::json ReadJsonFile(const std::filesystem::path& path, JsonLimits limits = {});

/// Reads a whole file of at most maxBytes. Throws ContentError.
std::string ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes = 8u << 20);

} // namespace Engine
