#include "engine/JsonFile.h"

#include "engine/AtomicFile.h"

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

namespace {

// Builds the document like the library's own parser, counting nesting as containers
// open and close: the per-value parse callback made a depth check quadratic in the
// length of a flat array.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::json> {
public:
    DepthLimitedBuilder(nlohmann::json& result, int maxDepth)
        : json_sax_dom_parser(result, /*allow_exceptions=*/true), _maxDepth(maxDepth) {}

    bool start_object(std::size_t n) { return Open() && json_sax_dom_parser::start_object(n); }
    bool start_array(std::size_t n) { return Open() && json_sax_dom_parser::start_array(n); }
    bool end_object() {
        --_depth;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --_depth;
        return json_sax_dom_parser::end_array();
    }
    bool TooDeep() const { return _tooDeep; }

private:
    bool Open() {
        if (++_depth > _maxDepth)
            _tooDeep = true;
        return !_tooDeep;
    }
    int _maxDepth;
    int _depth = 0;
    bool _tooDeep = false;
};

} // namespace

nlohmann::json ParseJson(std::string_view text, std::string_view source, JsonLimits limits) {
    if (text.size() > limits.maxBytes)
        throw ContentError(std::string(source) + ": larger than " + std::to_string(limits.maxBytes) +
                           " bytes");
    nlohmann::json result;
    DepthLimitedBuilder builder(result, limits.maxDepth);
    try {
        nlohmann::json::sax_parse(text.begin(), text.end(), &builder, nlohmann::json::input_format_t::json,
                                  /*strict=*/true, /*ignore_comments=*/false);
    } catch (const nlohmann::json::exception& e) {
        throw ContentError(std::string(source) + ": not valid JSON: " + Printable(e.what()));
    }
    if (builder.TooDeep())
        throw ContentError(std::string(source) + ": nested deeper than " + std::to_string(limits.maxDepth) +
                           " levels");
    return result;
}

std::string ReadTextFile(const std::filesystem::path& path, std::size_t maxBytes) {
    std::string text, error;
    switch (ReadFileLimited(path, maxBytes, text, error)) {
    case ReadStatus::Ok:
        return text;
    case ReadStatus::Missing:
        throw ContentError(path.string() + ": cannot read: no such file");
    case ReadStatus::Failed:
        break;
    }
    throw ContentError(error);
}

bool HasVersion(const nlohmann::json& doc, long long version) {
    if (!doc.is_object())
        return false;
    auto it = doc.find("version");
    if (it == doc.end() || !it->is_number_integer())
        return false;
    // Unsigned values above 2^63 would wrap when read as signed.
    if (it->is_number_unsigned())
        return version >= 0 && it->get<unsigned long long>() == static_cast<unsigned long long>(version);
    return it->get<long long>() == version;
}

nlohmann::json ReadJsonFile(const std::filesystem::path& path, JsonLimits limits) {
    return ParseJson(ReadTextFile(path, limits.maxBytes), path.string(), limits);
}

} // namespace Engine
