#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace Engine {
class AudioClip;
}

namespace Gameplay::Common {

/// The game's sounds, as bit flags. The mask Background picks the source a value
/// plays on: the music source for any value that shares a bit with it, the effects
/// source for every other. 1, 64, 128 and 256 are not used.
enum class SoundEffect : std::int32_t {
    Death = 2,
    BackgroundMenu = 4,
    BackgroundGame = 8,
    Tarakan = 16,
    CockroachPressButton = 32,
    DeathFromFork = 512,
    DeathFromSaw = 1024,
    Win = 2048,
    DeathFromOven = 4096,
    BackButtonClick = 8192,
    LevelChooseButtonClick = 16384,
    NextLevelButtonClick = 32768,
    ArrowButtonClick = 65536,
    RefreshButtonClick = 131072,
    Effects = 259632,  ///< mask: every effects-source value
    Background = 2062, ///< mask: Death, BackgroundMenu, BackgroundGame, Win
};

/// The two values share at least one bit.
constexpr bool SharesBits(SoundEffect a, SoundEffect b) {
    return (static_cast<std::int32_t>(a) & static_cast<std::int32_t>(b)) != 0;
}

/// The name of a single value ("DeathFromSaw"), of a mask, or "" for other numbers.
std::string_view ToString(SoundEffect effect);
/// The single value named `name` (masks excluded), if any.
std::optional<SoundEffect> SoundEffectFromName(std::string_view name);

/// One sound effect's clip, as set in content.
struct Sound {
    SoundEffect soundEffect = SoundEffect::Death;
    std::shared_ptr<const Engine::AudioClip> clip;
};

} // namespace Gameplay::Common
