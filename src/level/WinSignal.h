#pragma once

#include <cstdint>
#include <string>
#include <utility>

namespace Gameplay::Game {

/// The hero reached the win zone.
struct WinSignal {
    WinSignal(std::int32_t level, std::string time, float timeValue)
        : Level(level), Time(std::move(time)), TimeValue(timeValue) {}

    /// One-based number of the level that was won.
    std::int32_t Level;
    /// The stopwatch at the win, as rich text.
    std::string Time;
    /// The stopwatch at the win, seconds.
    float TimeValue;
};

} // namespace Gameplay::Game
