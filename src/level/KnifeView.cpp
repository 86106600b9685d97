/*
 * Flies a knife until its lifetime runs out and passes what it touches to Kill. A spawn from the
 * pool unparks it and SetUp gives it place, direction, speed and life; Update then ticks the timer
 * and moves it, until the timer's end event calls Unspawn, which hands it back to be parked.
 * _inFlight gates movement, kills and the return to the pool.
 */
#include "level/KnifeView.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <cmath>

namespace Gameplay::Game::View {

void KnifeView::Inject(Di::DiContainer& c) {
    Damagable::Inject(c);
    Construct(c.TryResolve<Pool>());
}

void KnifeView::Construct(Pool* pool) {
    _pool = pool;
    if (_art)
        _art->MayMirror(true, false); // it faces the way it flies
    _timer.RemainingSeconds = 0;
    // Subscribes once only: a second Construct would otherwise add a second Unspawn to the same
    // timer.
    if (_unspawn == 0)
        _unspawn = _timer.OnTimerEnd.Add([this] { Unspawn(); });
}

void KnifeView::SetUp(Engine::Vector2 initPos, Engine::Vector2 direction, float speed, float lifeTime) {
    transform().SetPosition(initPos);
    _speed = speed;
    float length = direction.Length();
    // (3, 4) has length 5 and becomes (0.6, 0.8), so speed alone sets the pace. A zero vector
    // skips the division.
    _direction = length > 0 ? direction * (1.0f / length) : Engine::Vector2{};
    _timer.RemainingSeconds = lifeTime;
    if (_art)
        _art->SetFlipX(_direction.x < 0);
}

void KnifeView::Unspawn() {
    if (!_inFlight)
        return;
    if (_pool)
        _pool->Despawn(*this);
    else
        gameObject().SetActive(false);
}

void KnifeView::Park() {
    _inFlight = false;
    SetUpdating(false); // a parked knife waits: no pass over it until it flies
    _speed = 0;
    transform().SetPosition(ParkingPlace);
    if (_art)
        _art->gameObject().SetActive(false); // no physics on the art: cheap to flip
}

void KnifeView::Unpark() {
    _inFlight = true;
    SetUpdating(true);
    if (!gameObject().ActiveSelf())
        gameObject().SetActive(true);
    if (_art)
        _art->gameObject().SetActive(true);
}

void KnifeView::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (_inFlight)
        Kill(other);
}

void KnifeView::Update() {
    if (!_inFlight)
        return;
    _timer.Tick(Engine::Time::DeltaTime());
    // Tick may just have run Unspawn and parked the knife, so the flag is tested again before
    // moving.
    if (!_inFlight)
        return;
    // In the knife's own axes: its rotation turns the flight.
    Engine::Transform& t = transform();
    float degrees = t.Rotation();
    // The cached values start as 0 degrees, cosine 1 and sine 0, which agree, so an unturned knife
    // needs no first calculation.
    if (degrees != _turnDegrees) { // a knife keeps its turn: no trig a frame
        _turnDegrees = degrees;
        float r = degrees * Engine::Mathf::Deg2Rad;
        _turnCos = std::cos(r);
        _turnSin = std::sin(r);
    }
    const float c = _turnCos, s = _turnSin;
    Engine::Vector2 step = _direction * (Engine::Time::DeltaTime() * _speed);
    // At 90 degrees the cosine is 0 and the sine 1, so a step of (1, 0) becomes (0, 1).
    t.SetPosition(t.Position() + Engine::Vector2{step.x * c - step.y * s, step.x * s + step.y * c});
}

void KnifeView::OnDestroy() {
    if (_unspawn != 0)
        _timer.OnTimerEnd.Remove(_unspawn);
    _unspawn = 0;
}

ROACH_REGISTER_COMPONENT(KnifeView, [](KnifeView& k, Engine::FieldReader& r) {
    Damagable::ReadFields(k, r);
    r.ComponentRef("art", k._art);
});

} // namespace Gameplay::Game::View
