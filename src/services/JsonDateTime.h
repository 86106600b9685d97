#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Gameplay::Game::Services {

/// A UTC point in time in 100-nanosecond ticks: the resolution of a file time,
/// and wide enough for every date from 1601 to 9999 (a nanosecond clock is not).
using UtcTicks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using UtcDateTime = std::chrono::time_point<std::chrono::system_clock, UtcTicks>;

/// A moment stored as a Windows file time: 100-nanosecond intervals since
/// 1601-01-01 00:00:00 UTC. JSON: {"value":<decimal integer>}.
struct JsonDateTime {
    std::int64_t value = 0;

    /// File times from 1601-01-01 to 9999-12-31; others are not read as dates.
    static constexpr std::int64_t MinValue = 0;
    static constexpr std::int64_t MaxValue = 2650467743999999999;

    static JsonDateTime FromDateTime(UtcDateTime time);
    UtcDateTime ToDateTime() const;

    std::string ToJson() const;
    /// Nothing when the text is not such an object or the value is out of range.
    static std::optional<JsonDateTime> FromJson(std::string_view text);
};

} // namespace Gameplay::Game::Services
