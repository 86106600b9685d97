#pragma once

#include <string>

namespace Gameplay::Game::Services {

/// The level stopwatch of a game scene. Stopped at creation; the stopwatch
/// label starts it, ticks it every frame with the scaled frame time (so it
/// stands still while paused) and stops it at the first death or win. It is
/// ticked by that label only, so it is deliberately not a container tickable.
class TimeService {
public:
    /// Starts from 0.
    void Start() {
        _started = true;
        _timer = 0;
    }
    /// Keeps the reading.
    void Stop() { _started = false; }
    void Tick(float deltaTime) {
        if (_started)
            _timer += deltaTime;
    }

    /// Elapsed seconds of the current run.
    float Timer() const { return _timer; }
    bool IsStarted() const { return _started; }
    /// The reading as the time labels show it.
    std::string ToString() const;

private:
    float _timer = 0;
    bool _started = false;
};

} // namespace Gameplay::Game::Services
