#include "engine/JsonFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace Engine {
namespace {

/// The parser quotes the bytes it last read; from a file of garbage those are raw
/// control or non-ASCII bytes that a terminal would act on. Shown as \xNN instead.
std::string Printable(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string out;
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        if (c >= 0x20 && c < 0x7f) {
            out += ch;
        } else {
            out += "\\x";
            out += Hex[c >> 4];
            out += Hex[c & 15];
        }
    }
    return out;
}

} // namespace

nlohmann::json ParseJson(std::string_view text, std::string_view source, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        throw ContentError(std::string(source) + ": larger than " + std::to_string(limits.maxBytes) +
                           " bytes");
    bool tooDeep = false;
    auto callback = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
        if (depth > limits.maxDepth)
            tooDeep = true;
        // Dropping values once too deep keeps the partial tree shallow.
        return !tooDeep;
    };
    nlohmann::json result;
    try {
        result = nlohmann::json::parse(text.begin(), text.end(), callback, /*allow_exceptions=*/true,
                                       /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(std::string(source) + ": not valid JSON: " + Printable(e.what()));
    }
    if (tooDeep)
        throw ContentError(std::string(source) + ": nested deeper than " + std::to_string(limits.maxDepth) +
                           " levels");
    return result;
}

std::string ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec)
        throw ContentError(path.string() + ": cannot read: " + ec.message());
    if (size > maxBytes)
        throw ContentError(path.string() + ": larger than " + std::to_string(maxBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw ContentError(path.string() + ": cannot open");
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(size));
    if (in.gcount() != static_cast<std::streamsize>(size))
        throw ContentError(path.string() + ": short read");
    return text;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path, JsonLimits limits) {
    return ParseJson(ReadTextFile(path, limits.maxBytes), path.string(), limits);
}

} // namespace Engine
