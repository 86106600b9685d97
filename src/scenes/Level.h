#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace Gameplay::Common {

/// The game's scenes; each value is also the scene's position in the scene list
/// (content/scenes.json), by which it is loaded.
enum class Level : std::int32_t {
    Start = 0,
    Menu = 1,
    Game = 2,
    Title = 3,
};

constexpr std::string_view ToString(Level level) {
    switch (level) {
    case Level::Start:
        return "Start";
    case Level::Menu:
        return "Menu";
    case Level::Game:
        return "Game";
    case Level::Title:
        return "Title";
    }
    return "?";
}

constexpr std::optional<Level> LevelFromName(std::string_view name) {
    for (Level l : {Level::Start, Level::Menu, Level::Game, Level::Title})
        if (ToString(l) == name)
            return l;
    return std::nullopt;
}

} // namespace Gameplay::Common
