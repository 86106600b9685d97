#pragma once

// The ranges level objects accept from content files. A value outside them is refused
// when the level loads: the reader's error names the file, the object and the field, the
// component is switched off (a half-read object would move by NaN or throw a knife every
// frame), and the rest of the level builds.

#include "engine/Component.h"
#include "engine/ComponentRegistry.h"
#include "engine/Math.h"

#include <string_view>

namespace Gameplay::Game::View::ContentRanges {

/// Durations, waits and delays: seconds of scaled time.
inline constexpr float MaxSeconds = 3600;
/// Speeds along a path or a flight: world units per second.
inline constexpr float MaxSpeed = 1000;
/// The shape of a platform's speed profile (0 linear; 2 the strongest easing).
inline constexpr float MaxEaseAmount = 2;
/// The shortest interval between two knives of one thrower, and the longest flight:
/// together they bound the knives in flight (and so the pool) at 600 per thrower.
inline constexpr float MinKnifeInterval = 0.1f;
inline constexpr float MaxKnifeLifetime = 60;
/// Offsets and rises in world units.
inline constexpr float MaxDistance = 10000;

/// A direction: any vector but (0, 0), which has none.
inline Engine::Vector2 ReadDirection(Engine::FieldReader& r, std::string_view field,
                                     Engine::Vector2 fallback) {
    Engine::Vector2 v = r.Vec2(field, fallback);
    if (v.x == 0 && v.y == 0)
        r.Fail(field, "a direction cannot be (0, 0)");
    if (v.Length() > MaxDistance)
        r.Fail(field, "a direction longer than " + std::to_string(static_cast<int>(MaxDistance)));
    return v;
}

/// Runs `read`; when it refuses a field the component is switched off and the error goes
/// on to the loader, which logs it.
template <class Read> void ReadOrSwitchOff(Engine::Component& component, Read&& read) {
    try {
        read();
    } catch (...) {
        component.SetEnabled(false);
        throw;
    }
}

} // namespace Gameplay::Game::View::ContentRanges
