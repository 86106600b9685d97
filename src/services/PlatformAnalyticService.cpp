/*
 * Writes each analytics event as one JSON line to a local file. LogEvent takes the time, has Line
 * build the text in _line, moves a full file aside, then opens, appends and closes. Line has two
 * ways to build the text: a direct writer for events that Plain accepts, and the JSON library for
 * the others. _line and _failureLogged are shared between events without a lock, so LogEvent calls
 * must not overlap.
 */
#include "services/PlatformAnalyticService.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

namespace Varnel::Analytics {
namespace {

constexpr std::size_t KeptLineBytes = 512;
// The usual stamp is 24 characters, which leaves room for the terminating null.
constexpr std::size_t TimeBytes = 32;

/// Now, as "YYYY-MM-DDTHH:MM:SS.mmmZ", in `text`.
std::string_view FormatUtcNow(char (&text)[TimeBytes]) {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    int n =
        std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                      utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    // snprintf returns the length it wanted, which can exceed the buffer, so the view is cut to
    // what was really written; a failure gives an empty view.
    return std::string_view(text, n < 0 ? 0 : std::min(static_cast<std::size_t>(n), sizeof text - 1));
}

/// Well-formed UTF-8: no stray continuation bytes, overlong forms, surrogates or code
/// points past U+10FFFF.
bool ValidUtf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
        unsigned char c = b(i);
        // The lead byte gives the sequence length. 0x80 to 0xC1 and 0xF5 upwards map to 0: they
        // are continuation bytes, leads that could only start overlong forms, or leads past
        // U+10FFFF.
        std::size_t n = c < 0x80                 ? 1
                        : c >= 0xC2 && c <= 0xDF ? 2
                        : c >= 0xE0 && c <= 0xEF ? 3
                        : c >= 0xF0 && c <= 0xF4 ? 4
                                                 : 0;
        // Tested before the bytes after the lead are read, so a sequence cut off at the end cannot
        // cause a read past the text.
        if (n == 0 || i + n > s.size())
            return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((b(i + k) & 0xC0) != 0x80)
                return false;
        // The second byte settles what the lead cannot: below 0xA0 after 0xE0 or below 0x90 after
        // 0xF0 is overlong, above 0x9F after 0xED is a surrogate, above 0x8F after 0xF4 is past
        // U+10FFFF. These leads have n of 3 or 4, so that byte exists.
        if ((c == 0xE0 && b(i + 1) < 0xA0) || (c == 0xED && b(i + 1) > 0x9F) ||
            (c == 0xF0 && b(i + 1) < 0x90) || (c == 0xF4 && b(i + 1) > 0x8F))
            return false;
        i += n;
    }
    return true;
}

/// What the line writer below writes exactly as the JSON library would: well-formed text,
/// no floating-point values (their shortest digits are the library's), no repeated
/// parameter (the library keeps the last value at the first place).
bool Plain(const std::string& eventName, const std::optional<AnalyticData>& eventData,
           std::string_view time) {
    if (!ValidUtf8(eventName) || !ValidUtf8(time))
        return false;
    if (!eventData)
        return true;
    for (std::size_t i = 0; i < eventData->size(); ++i) {
        const auto& [key, value] = (*eventData)[i];
        if (!ValidUtf8(key) || std::holds_alternative<double>(value))
            return false;
        if (const auto* text = std::get_if<std::string>(&value); text && !ValidUtf8(*text))
            return false;
        // Compares with each earlier key; quadratic, but it needs no set and so no allocation.
        for (std::size_t j = 0; j < i; ++j)
            if ((*eventData)[j].first == key)
                return false;
    }
    return true;
}

/// A JSON string as the library writes it without forcing ASCII.
void AppendString(std::string& out, std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    out += '"';
    for (char ch : text) {
        auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += Hex[c >> 4];
                out += Hex[c & 0xf];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

/// The line through the JSON library: for what the writer above leaves to it.
std::string JsonLine(const std::string& eventName, const std::optional<AnalyticData>& eventData,
                     std::string_view time) {
    nlohmann::ordered_json line;
    line["event"] = eventName;
    if (eventData) {
        // Made an object up front, so an event with an empty list still gets "params":{}, as in
        // the direct writer.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *eventData)
            std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
        line["params"] = std::move(params);
    }
    line["time"] = std::string(time);
    // Replacement of bad UTF-8 keeps a level name with odd bytes from losing the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take only part of the bytes; the rest goes round again. A call interrupted by
        // a signal is simply retried, and 0 counts as failure so that the loop cannot spin.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

} // namespace

PlatformAnalyticService::PlatformAnalyticService()
    : PlatformAnalyticService(Engine::Paths::DataDir() / FileName) {}

PlatformAnalyticService::PlatformAnalyticService(std::filesystem::path file, std::uintmax_t maxBytes,
                                                 Clock clock)
    : _file(std::move(file)), _maxBytes(maxBytes), _clock(std::move(clock)) {
    _previous = _file;
    _previous += ".1";
    _line.reserve(KeptLineBytes);
}

std::string PlatformAnalyticService::UtcNow() {
    char text[TimeBytes];
    return std::string(FormatUtcNow(text));
}

std::string PlatformAnalyticService::Line(const std::string& eventName,
                                          const std::optional<AnalyticData>& eventData,
                                          const std::string& time) {
    std::string out;
    Line(eventName, eventData, time, out);
    return out;
}

void PlatformAnalyticService::Line(const std::string& eventName, const std::optional<AnalyticData>& eventData,
                                   std::string_view time, std::string& out) {
    if (!Plain(eventName, eventData, time)) {
        out = JsonLine(eventName, eventData, time);
        return;
    }
    out.clear();
    out += R"({"event":)";
    AppendString(out, eventName);
    if (eventData) {
        out += R"(,"params":{)";
        bool first = true;
        for (const auto& [key, value] : *eventData) {
            if (!first)
                out += ',';
            first = false;
            AppendString(out, key);
            out += ':';
            if (const auto* text = std::get_if<std::string>(&value)) {
                AppendString(out, *text);
            } else if (const auto* flag = std::get_if<bool>(&value)) {
                out += *flag ? "true" : "false";
            } else {
                // Only std::int64_t is left here, since Plain turned doubles away; the longest,
                // -9223372036854775808, has 20 characters.
                char digits[24];
                auto end = std::to_chars(digits, digits + sizeof digits, std::get<std::int64_t>(value)).ptr;
                out.append(digits, end);
            }
        }
        out += '}';
    }
    out += R"(,"time":)";
    AppendString(out, time);
    out += '}';
}

void PlatformAnalyticService::LogEvent(const std::string& eventName,
                                       const std::optional<AnalyticData>& eventData) {
    if (_clock) {
        Line(eventName, eventData, _clock(), _line);
    } else {
        char time[TimeBytes];
        Line(eventName, eventData, FormatUtcNow(time), _line);
    }
    _line += '\n';
    std::error_code ec;
    auto size = std::filesystem::file_size(_file, ec);
    // A missing file sets ec and skips the move. With a cap of 1048576, a file of 1048500 bytes
    // and a line of 100 make 1048600, so the file is moved; a sum equal to the cap still fits. If
    // the move fails, the event is appended to the old file.
    if (!ec && size + _line.size() > _maxBytes)
        std::filesystem::rename(_file, _previous, ec);
    bool ok = false;
    int fd = ::open(_file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ok = WriteAll(fd, _line);
        // close stands first so that it runs even after a failed write; its own error also counts
        // as a failure.
        ok = ::close(fd) == 0 && ok;
    }
    if (!ok && !_failureLogged) {
        _failureLogged = true;
        Engine::Log::Warning("analytics: cannot write " + _file.string() +
                             "; events are dropped until it can be written");
    }
    // A success arms the warning again, so each new run of failures is logged once.
    if (ok)
        _failureLogged = false;
}

} // namespace Varnel::Analytics
