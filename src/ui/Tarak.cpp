/*
 * Runs pooled objects in a straight line until a timer sends them back. Reinitialize places an
 * object, draws its speed and scale, and restarts its timer; Update ticks the timer and then moves
 * the object. _move marks an object as in use: it is set at spawn and cleared at despawn.
 */
#include "ui/Tarak.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LaunchOptions.h"
#include "engine/Time.h"

namespace Gameplay::Start {
namespace {

/// How far ahead of itself a cockroach aims each frame (it only ever covers speed × dt).
constexpr float AimDistance = 10;

Engine::Vector2 MoveTowards(Engine::Vector2 from, Engine::Vector2 to, float maxStep) {
    Engine::Vector2 d = to - from;
    float length = d.Length();
    // A target within reach is taken exactly, which prevents overshooting, and the zero test keeps
    // the division below defined.
    if (length <= maxStep || length == 0)
        return to;
    return from + d * (maxStep / length);
}

} // namespace

Tarak::Pool::Pool(const Engine::LaunchOptions* options) : _random(options ? options->seed : 1u) {}

void Tarak::Pool::Reinitialize(float rotation, Engine::Vector2 position, Tarak& tarak) {
    Engine::Transform& t = tarak.transform();
    t.SetPosition(position);
    t.SetLocalRotation(rotation);
    tarak._move = true;
    tarak._timer.RemainingSeconds = LifeSeconds;
    tarak.speed = std::uniform_real_distribution<float>(30, 40)(_random);
    float s = std::uniform_real_distribution<float>(0.7f, 1.5f)(_random);
    t.SetLocalScale({s, s});
}

void Tarak::Pool::OnDespawned(Tarak& tarak) {
    MonoMemoryPool::OnDespawned(tarak);
    tarak._move = false;
}

void Tarak::Start() {
    _timerListener = _timer.OnTimerEnd.Add([this] { OnTimerEnd(); });
}

void Tarak::OnDestroy() {
    if (_timerListener)
        _timer.OnTimerEnd.Remove(_timerListener);
    _timerListener = 0;
}

void Tarak::OnTimerEnd() {
    // A despawned object has _move cleared, so a late timer event cannot return it to the pool
    // twice.
    if (_pool && _move)
        _pool->Despawn(*this);
}

void Tarak::Update() {
    if (!_move)
        return;
    _timer.Tick(Engine::Time::DeltaTime());
    if (!_move) // the timer ran out: back in the pool
        return;
    Engine::Transform& t = transform();
    Engine::Vector2 right = t.Right();
    // The right axis turned a quarter turn counterclockwise: (1, 0) becomes (0, 1).
    Engine::Vector2 up{-right.y, right.x};
    Engine::Vector2 here = t.Position();
    Engine::Vector2 target = here + up * AimDistance;
    // At speed 35 and a frame of 0.02 s the step is 0.7 of the 10 units aimed at.
    t.SetPosition(MoveTowards(here, target, speed * Engine::Time::DeltaTime()));
}

ROACH_REGISTER_COMPONENT(Tarak,
                         [](Tarak& t, Engine::FieldReader& r) { t.speed = r.Float("speed", t.speed, 0); });

} // namespace Gameplay::Start
