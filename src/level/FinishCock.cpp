/*
 * Waits for WinSignal, then shows its object and tweens it to the target's position while Update
 * turns it towards the target's rotation. Construct subscribes and OnWin starts both motions; the
 * callback at the tween's end clears _move, which stops the turning, and drops the subscription.
 */
#include "level/FinishCock.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/WinSignal.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

#include <cmath>

namespace Gameplay::Game::View {

void FinishCock::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &FinishCock::Construct);
}

void FinishCock::Construct(Di::SignalBus& signalBus, Tween::Manager& tweens) {
    // Drops any earlier subscription first, so a repeated call does not leave two handlers.
    Unsubscribe();
    _signalBus = &signalBus;
    _tweens = &tweens;
    _onWin = signalBus.Subscribe<WinSignal>([this] { OnWin(); });
}

void FinishCock::OnWin() {
    gameObject().SetActive(true);
    if (!_targetPosition || !_tweens) {
        Unsubscribe();
        return;
    }
    _rotation = _targetPosition->transform().Rotation();
    _move = true;
    // A second win during the move replaces the running sequence instead of adding a rival one.
    _sequence.Kill();
    _sequence = _tweens->CreateSequence();
    _sequence.Append(Tween::Move(*_tweens, transform(), _targetPosition->transform().Position(), _duration))
        .AppendCallback([this] {
            _move = false;
            Unsubscribe();
        })
        .SetLink(LifeToken());
}

void FinishCock::Update() {
    if (!_move)
        return;
    // Shortest way round, then the share of it that this frame covers.
    float current = transform().Rotation();
    // From 350 to 10 degrees the raw difference is -340, which becomes +20.
    float left = std::remainder(_rotation - current, 360.0f);
    float t = angularSpeed * Engine::Time::DeltaTime();
    // The cap at 1 keeps a long frame from turning past the target.
    transform().SetRotation(current + left * (t > 1 ? 1 : t));
}

void FinishCock::Unsubscribe() {
    if (_signalBus && _onWin)
        _signalBus->Unsubscribe(_onWin);
    _onWin = {};
}

void FinishCock::OnDestroy() {
    Unsubscribe();
    _sequence.Kill();
}

ROACH_REGISTER_COMPONENT(FinishCock, [](FinishCock& f, Engine::FieldReader& r) {
    r.ObjectRef("targetPosition", f._targetPosition);
    f._duration = r.Float("duration", f._duration, 0);
    f.angularSpeed = r.Float("angularSpeed", f.angularSpeed, 0);
});

} // namespace Gameplay::Game::View
