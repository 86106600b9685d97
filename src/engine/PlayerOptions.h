#pragma once

#include <algorithm>

namespace Engine {

/// The player's desktop settings that screens read and the settings panel changes:
/// volumes, full screen, UI scale, reduce motion. The frame loop loads them from and
/// keeps them in display.json, applies the volumes and full screen, and notices a
/// change by the revision.
struct PlayerOptions {
    static constexpr int MinUiScale = 100;
    static constexpr int MaxUiScale = 150;

    int musicVolume = 100; ///< percent
    int soundVolume = 100; ///< percent
    int uiScale = 100;     ///< percent of the labels' and buttons' size
    bool reduceMotion = false;
    bool fullscreen = false;

    bool operator==(const PlayerOptions&) const = default;

    static const PlayerOptions& Get() { return Current(); }
    /// Stores `o`, clamped to the ranges; bumps the revision when anything changed.
    static void Set(PlayerOptions o) {
        o.musicVolume = std::clamp(o.musicVolume, 0, 100);
        o.soundVolume = std::clamp(o.soundVolume, 0, 100);
        o.uiScale = std::clamp(o.uiScale, MinUiScale, MaxUiScale);
        if (o == Current())
            return;
        Current() = o;
        ++Counter();
    }
    static unsigned Revision() { return Counter(); }
    static float UiScale() { return static_cast<float>(Current().uiScale) / 100.0f; }
    static bool ReduceMotion() { return Current().reduceMotion; }

private:
    static PlayerOptions& Current() {
        static PlayerOptions current;
        return current;
    }
    static unsigned& Counter() {
        static unsigned revision = 0;
        return revision;
    }
};

} // namespace Engine
