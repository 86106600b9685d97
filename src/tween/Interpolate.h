#pragma once

#include "engine/Math.h"

namespace Tween {

/// How a value type is blended between two ends; `t` is an eased fraction that
/// may leave 0..1 for the overshooting eases. A type without `a + (b - a) * t`
/// gets its own `Interpolate<T>`, as the colour below does.
template <class T> struct Interpolate {
    static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
};

template <> struct Interpolate<Engine::Color> {
    static Engine::Color Lerp(const Engine::Color& a, const Engine::Color& b, float t) {
        return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
    }
};

} // namespace Tween
