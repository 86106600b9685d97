#pragma once

#include "engine/Component.h"
#include "services/Timer.h"

#include <memory>

namespace Gameplay::Game::View {

/// An idle countdown area: a contact starts a countdown of `duration` seconds whose end
/// does nothing, and the first exit drops the countdown for good. It has no effect on
/// play; it is kept as level content may hold it, without a behaviour of its own.
class DamagableArea : public Engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

    /// The countdown's end: nothing.
    void HandleTimerEnd() {}
    bool HasTimer() const { return _timer != nullptr; }
    float RemainingSeconds() const { return _timer ? _timer->RemainingSeconds : 0; }

    // Content.
    float duration = 3;

private:
    std::unique_ptr<Common::Timer> _timer;
    Common::Timer::Event::Id _timerEnd = 0;
};

} // namespace Gameplay::Game::View
