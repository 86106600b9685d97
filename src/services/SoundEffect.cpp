/*
 * Converts between sound effects and their names through one table, scanned in both directions.
 * The masks are not in the table, so ToString tests for them after the scan and
 * SoundEffectFromName cannot return one.
 */
#include "services/SoundEffect.h"

#include <array>
#include <utility>

namespace Gameplay::Common {

namespace {
// A new single value needs a row here and a larger array size; without a row ToString gives "" for
// it and content cannot name it.
constexpr std::array<std::pair<SoundEffect, std::string_view>, 14> Names{{
    {SoundEffect::Death, "Death"},
    {SoundEffect::BackgroundMenu, "BackgroundMenu"},
    {SoundEffect::BackgroundGame, "BackgroundGame"},
    {SoundEffect::Tarakan, "Tarakan"},
    {SoundEffect::CockroachPressButton, "CockroachPressButton"},
    {SoundEffect::DeathFromFork, "DeathFromFork"},
    {SoundEffect::DeathFromSaw, "DeathFromSaw"},
    {SoundEffect::Win, "Win"},
    {SoundEffect::DeathFromOven, "DeathFromOven"},
    {SoundEffect::BackButtonClick, "BackButtonClick"},
    {SoundEffect::LevelChooseButtonClick, "LevelChooseButtonClick"},
    {SoundEffect::NextLevelButtonClick, "NextLevelButtonClick"},
    {SoundEffect::ArrowButtonClick, "ArrowButtonClick"},
    {SoundEffect::RefreshButtonClick, "RefreshButtonClick"},
}};
} // namespace

std::string_view ToString(SoundEffect effect) {
    for (const auto& [value, name] : Names)
        if (value == effect)
            return name;
    if (effect == SoundEffect::Effects)
        return "Effects";
    if (effect == SoundEffect::Background)
        return "Background";
    return "";
}

// The match is exact and case-sensitive: "Win" is found, "win" gives nullopt.
std::optional<SoundEffect> SoundEffectFromName(std::string_view name) {
    for (const auto& [value, n] : Names)
        if (n == name)
            return value;
    return std::nullopt;
}

} // namespace Gameplay::Common
