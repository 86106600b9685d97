#pragma once

#include "services/IAnalyticService.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Varnel::Analytics {

/// Analytics without a network: one JSON object a line in a file of the data dir,
///
///     {"event":"Death","params":{"weaponType":"Fork","weaponId":4,"level":"Level
///     3"},"time":"2026-12-24T22:41:07.125Z"}
///
/// ("params" only for events that have some, in their order; "time" is UTC). Each event is
/// appended and flushed at once. When the file would grow past the cap it is renamed to
/// "<name>.1" (replacing the generation before) and a new file starts. A write that fails
/// is logged once and never stops the game; later events keep trying. The line is built
/// in a buffer kept between events and written without stdio, so an event of the usual
/// size makes no heap call.
class PlatformAnalyticService final : public IAnalyticService {
public:
    static constexpr const char* FileName = "analytics.jsonl";
    static constexpr std::uintmax_t DefaultMaxBytes = 1024 * 1024;
    using Clock = std::function<std::string()>; ///< the UTC timestamp text; none: UtcNow

    /// Paths::DataDir()/analytics.jsonl.
    PlatformAnalyticService();
    explicit PlatformAnalyticService(std::filesystem::path file, std::uintmax_t maxBytes = DefaultMaxBytes,
                                     Clock clock = {});

    void LogEvent(const std::string& eventName, const std::optional<AnalyticData>& eventData) override;

    const std::filesystem::path& File() const { return _file; }
    /// The line LogEvent writes, without its newline.
    static std::string Line(const std::string& eventName, const std::optional<AnalyticData>& eventData,
                            const std::string& time);
    /// The same line written over `out`, keeping its storage.
    static void Line(const std::string& eventName, const std::optional<AnalyticData>& eventData,
                     std::string_view time, std::string& out);
    /// Now, as "YYYY-MM-DDTHH:MM:SS.mmmZ".
    static std::string UtcNow();

private:
    std::filesystem::path _file;
    std::filesystem::path _previous; ///< _file + ".1"
    std::uintmax_t _maxBytes;
    Clock _clock;
    std::string _line;
    bool _failureLogged = false;
};

} // namespace Varnel::Analytics
