#pragma once

#include "tween/Manager.h"

#include <cmath>

namespace TweenTest {

/// Advances `tweens` by `seconds` in frames of `dt` (scaled and unscaled alike).
inline void Advance(Tween::Manager& tweens, double seconds, float dt = 0.125f) {
    const int frames = static_cast<int>(std::lround(seconds / dt));
    for (int i = 0; i < frames; ++i)
        tweens.Update(dt, dt);
}

/// A float tween of `value` to `to` over `seconds`.
inline Tween::Tweener FloatTo(Tween::Manager& tweens, float& value, float to, float seconds) {
    return tweens.To([&value] { return value; }, [&value](float v) { value = v; }, to, seconds);
}

} // namespace TweenTest
