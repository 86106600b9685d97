/*
 * Converts a linear time fraction into an eased one without keeping any state. Evaluate settles
 * both ends first, so the formulas only see values between 0 and 1, then picks the curve by Ease.
 * The bounce and elastic In curves are their Out curves mirrored in time and height.
 */
#include "tween/Ease.h"

#include <cmath>

namespace Tween {
namespace {

constexpr float Pi = 3.14159265358979323846f;
// How far the back eases swing past their ends (about 10 %).
constexpr float BackOvershoot = 1.70158f;

float OutBounce(float t) {
    // Four parabolic arcs, each lower than the one before, landing at 1.
    constexpr float n = 7.5625f;
    // n is d squared, so the first arc reaches exactly 1 at t = 1 / d, where the second begins.
    constexpr float d = 2.75f;
    if (t < 1 / d)
        return n * t * t;
    if (t < 2 / d) {
        // Moves the arc's lowest point to zero: t = 0.5 becomes about -0.045 and yields about
        // 0.766.
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // A decaying sine around 1 with a period of 0.3 of the duration.
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * Pi / 3)) + 1;
}

} // namespace

float Evaluate(Ease ease, float t) {
    if (!(t > 0))
        return 0; // also NaN
    // Makes the end exact; the elastic formula alone would give about 1.0005 at t = 1.
    if (t >= 1)
        return 1;
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return t * (2 - t);
    case Ease::InOutQuad:
        // The second half mirrors the first and both meet at 0.5; t = 0.75 gives 0.875.
        return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic: {
        float u = 1 - t;
        return 1 - u * u * u;
    }
    case Ease::InOutCubic: {
        if (t < 0.5f)
            return 4 * t * t * t;
        float u = 1 - t;
        return 1 - 4 * u * u * u;
    }
    case Ease::InSine:
        return 1 - std::cos(t * Pi / 2);
    case Ease::OutSine:
        return std::sin(t * Pi / 2);
    case Ease::InOutSine:
        return (1 - std::cos(t * Pi)) / 2;
    case Ease::InBack:
        // Dips below zero before rising: t = 0.5 gives about -0.088.
        return t * t * ((BackOvershoot + 1) * t - BackOvershoot);
    case Ease::OutBack: {
        float u = t - 1;
        return 1 + u * u * ((BackOvershoot + 1) * u + BackOvershoot);
    }
    case Ease::InOutBack: {
        // Each half is drawn at half height, which would also halve the swing, so the constant is
        // enlarged.
        constexpr float s = BackOvershoot * 1.525f;
        if (t < 0.5f) {
            float u = 2 * t;
            return u * u * ((s + 1) * u - s) / 2;
        }
        float u = 2 * t - 2;
        return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InBounce:
        return 1 - OutBounce(1 - t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
    case Ease::InElastic:
        return 1 - OutElastic(1 - t);
    case Ease::OutElastic:
        return OutElastic(t);
    }
    // Reached only by a value that is not one of the enumerators, which then runs linearly.
    return t;
}

} // namespace Tween
