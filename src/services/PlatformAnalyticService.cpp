#include "services/PlatformAnalyticService.h"

#include "engine/Log.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <system_error>

namespace Varnel::Analytics {

PlatformAnalyticService::PlatformAnalyticService()
    : PlatformAnalyticService(Engine::Paths::DataDir() / FileName) {}

PlatformAnalyticService::PlatformAnalyticService(std::filesystem::path file, std::uintmax_t maxBytes,
                                                 Clock clock)
    : _file(std::move(file)), _maxBytes(maxBytes), _clock(clock ? std::move(clock) : Clock(&UtcNow)) {}

std::string PlatformAnalyticService::UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t secs = std::chrono::system_clock::to_time_t(now);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&secs, &utc);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900,
                  utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms));
    return text;
}

std::string PlatformAnalyticService::Line(const std::string& eventName,
                                          const std::optional<AnalyticData>& eventData,
                                          const std::string& time) {
    nlohmann::ordered_json line;
    line["event"] = eventName;
    if (eventData) {
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *eventData)
            std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
        line["params"] = std::move(params);
    }
    line["time"] = time;
    // Replacement of bad UTF-8 keeps a level name with odd bytes from losing the event.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void PlatformAnalyticService::LogEvent(const std::string& eventName,
                                       const std::optional<AnalyticData>& eventData) {
    std::string text = Line(eventName, eventData, _clock()) + "\n";
    std::error_code ec;
    auto size = std::filesystem::file_size(_file, ec);
    if (!ec && size + text.size() > _maxBytes) {
        std::filesystem::path previous = _file;
        previous += ".1";
        std::filesystem::rename(_file, previous, ec);
    }
    bool ok = false;
    if (std::FILE* f = std::fopen(_file.c_str(), "ab")) {
        ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        ok = std::fflush(f) == 0 && ok;
        ok = std::fclose(f) == 0 && ok;
    }
    if (!ok && !_failureLogged) {
        _failureLogged = true;
        Engine::Log::Warning("analytics: cannot write " + _file.string() +
                             "; events are dropped until it can be written");
    }
    if (ok)
        _failureLogged = false;
}

} // namespace Varnel::Analytics
