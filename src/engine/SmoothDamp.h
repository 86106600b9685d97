#pragma once

#include <cmath>

namespace Engine::Mathf {

/// Critically damped ease of `current` towards `target` over about `smoothTime` seconds
/// (no speed limit), advanced by `deltaTime` seconds; `rate` (units per second) carries the
/// ease from call to call and must be kept by the caller.
///
/// Never passes the target: when a step would, the result is the target and the rate
/// drops to 0. The rate is zeroed outright rather than derived from the step, which would
/// be 0/0 in a frame of zero time (pause); such a frame leaves the value where it is and
/// the rate finite.
inline float SmoothDamp(float current, float target, float& rate, float smoothTime, float deltaTime) {
    const float time = std::fmax(0.0001f, smoothTime);
    const float omega = 2 / time;
    const float y = omega * deltaTime;
    const float k = 1 / (1 + y + 0.48f * y * y + 0.235f * y * y * y);
    const float d = current - target;
    const float t = (rate + omega * d) * deltaTime;
    rate = (rate - omega * t) * k;
    float result = target + (d + t) * k;
    if ((target - current > 0) == (result > target)) {
        result = target;
        rate = 0;
    }
    return result;
}

} // namespace Engine::Mathf
