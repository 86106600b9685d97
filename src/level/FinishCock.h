#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"
#include "tween/Sequence.h"

namespace Tween {
class Manager;
}

namespace Gameplay::Game::View {

/// The cockroach that runs to the goal when the level is won: laid out inactive, it
/// appears at the win, moves to the target's world position over `_duration` seconds
/// (scaled time) and turns towards the target's rotation on the way, easing in: each
/// frame it covers `angularSpeed` × frame time of the angle still left.
class FinishCock : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Construct(Di::SignalBus& signalBus, Tween::Manager& tweens);

    void OnWin();
    bool IsRunning() const { return _move; }

    void Update() override;
    void OnDestroy() override;

    // Content.
    /// Where it runs to, and the way it faces there.
    Engine::GameObject* _targetPosition = nullptr;
    /// Seconds of the run.
    float _duration = 1;
    float angularSpeed = 3;

private:
    void Unsubscribe();

    Di::SignalBus* _signalBus = nullptr;
    Di::SignalBus::Token _onWin;
    Tween::Manager* _tweens = nullptr;
    Tween::Sequence _sequence;
    bool _move = false;
    /// The final rotation, degrees.
    float _rotation = 0;
};

} // namespace Gameplay::Game::View
