#pragma once

#include <cstdint>

namespace Engine {

namespace detail {
struct TimeState {
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    float fixedDeltaTime = 1.0f / 60.0f;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    std::uint64_t frameCount = 0;
};
} // namespace detail

/// The frame clock. The frame loop advances it once per frame; everything reads
/// it. Seconds throughout. Scaled values are multiplied by TimeScale (pause sets
/// it to 0); unscaled values are for what must run while paused.
/// One of the runtime's few process-wide services (Time, Input, Log, Settings, Paths).
class Time {
public:
    static float DeltaTime() { return _state.deltaTime; } ///< scaled frame time
    static float UnscaledDeltaTime() { return _state.unscaledDeltaTime; }
    static float FixedDeltaTime() { return _state.fixedDeltaTime; } ///< physics step, scaled
    static double GameTime() { return _state.time; }                ///< scaled time since start
    static double UnscaledTime() { return _state.unscaledTime; }
    static float TimeScale() { return _state.timeScale; }
    static void SetTimeScale(float scale) { _state.timeScale = scale < 0 ? 0 : scale; }
    static std::uint64_t FrameCount() { return _state.frameCount; }

    /// Starts a new frame that lasted `unscaledSeconds` of real time.
    static void BeginFrame(float unscaledSeconds) {
        _state.unscaledDeltaTime = unscaledSeconds;
        _state.deltaTime = unscaledSeconds * _state.timeScale;
        _state.time += _state.deltaTime;
        _state.unscaledTime += unscaledSeconds;
        ++_state.frameCount;
    }
    static void SetFixedDeltaTime(float seconds) { _state.fixedDeltaTime = seconds; }
    /// Back to time zero, scale 1 (a new run; tests).
    static void Reset() { _state = State{}; }

private:
    using State = detail::TimeState;
    static inline State _state{};
};

} // namespace Engine
