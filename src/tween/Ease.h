#pragma once

namespace Tween {

/// Shape of a tween's progress over its duration. Out-quad is the default of every
/// value tween; sequences default to Linear so their intervals keep their length.
enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InSine,
    OutSine,
    InOutSine,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
};

inline constexpr Ease DefaultEase = Ease::OutQuad;

/// Eased fraction of `t` (0..1, clamped). Every ease maps 0 to exactly 0 and 1 to
/// exactly 1; the back and elastic ones overshoot in between.
float Evaluate(Ease ease, float t);

} // namespace Tween
