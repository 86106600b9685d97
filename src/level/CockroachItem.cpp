/*
 * Walks a member to a point in a straight line at constant speed and keeps its animation and
 * crawling sound in step with that. MoveTo only stores the target and turns the member; Update
 * then settles the sound and takes one step per frame, or hands over to Arrive once the target is
 * within Epsilon. The optional target is the one piece of state that tells crawling from resting.
 */
#include "level/CockroachItem.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Rigidbody2D.h"
#include "services/SoundService.h"

#include <cmath>

namespace Gameplay::Game::View {

const int CockroachItem::IsMoving = Engine::Animator::StringToHash("isMoving");

void CockroachItem::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &CockroachItem::Construct);
}

void CockroachItem::Select() {
    if (SelectCock.HasSubscribers())
        SelectCock.Invoke();
    if (_selectShine)
        _selectShine->SetActive(true);
}

void CockroachItem::Deselect() {
    if (_selectShine)
        _selectShine->SetActive(false);
}

bool CockroachItem::IsSelected() const {
    return _selectShine && _selectShine->ActiveSelf();
}

void CockroachItem::MoveTo(Engine::Vector2 position) {
    if (Engine::Time::TimeScale() <= 0)
        return;
    _targetPosition = position;
    Engine::Vector2 d = position - transform().Position();
    // A tap on the member itself has no direction: it keeps the way it faces.
    if (d.x == 0 && d.y == 0)
        return;
    // Radians to degrees, less 90 because the art faces up: a target straight above gives 90 - 90
    // = 0, one to the right gives 0 - 90 = -90.
    transform().SetRotation(std::atan2(d.y, d.x) * 57.29578f - 90);
}

void CockroachItem::Update() {
    // Runs before the early return, so the frame after arrival still gets here and stops the
    // sound.
    UpdateSound(_targetPosition.has_value());
    if (!_targetPosition)
        return;
    Engine::Vector2 position = transform().Position();
    Engine::Vector2 target = *_targetPosition;
    if (std::abs(target.x - position.x) <= Epsilon && std::abs(target.y - position.y) <= Epsilon) {
        Arrive();
        return;
    }
    Engine::Vector2 delta = target - position;
    float distance = delta.Length();
    float step = speed * Engine::Time::DeltaTime();
    // Landing on the target when the step covers the rest prevents overshoot: at speed 10 a 0.02 s
    // frame steps 0.2, so 0.15 left ends exactly there. The distance exceeds Epsilon here, so the
    // division never meets zero.
    transform().SetPosition(distance <= step ? target : position + delta * (step / distance));
    if (_animator)
        _animator->SetBool(IsMoving, true);
}

void CockroachItem::Arrive() {
    if (_rigidbody)
        _rigidbody->SetVelocity({0, 0});
    _targetPosition.reset();
    if (_animator)
        _animator->SetBool(IsMoving, false);
}

void CockroachItem::UpdateSound(bool crawling) {
    if (!_audioSource)
        return;
    if (!crawling) {
        if (_audioSource->IsPlaying() || _audioSource->IsPaused())
            _audioSource->Stop();
        return;
    }
    // Audio runs on real time: a paused game would otherwise hear a member crawl on the spot.
    if (Engine::Time::TimeScale() <= 0) {
        if (_audioSource->IsPlaying())
            _audioSource->Pause();
        return;
    }
    if (_audioSource->IsPaused())
        _audioSource->Resume();
    else if ((!_soundService || _soundService->SoundEnabled) && !_audioSource->IsPlaying())
        _audioSource->Play();
}

ROACH_REGISTER_COMPONENT(CockroachItem, [](CockroachItem& c, Engine::FieldReader& r) {
    r.ComponentRef("rigidbody", c._rigidbody);
    c.speed = r.Float("speed", c.speed, 0);
    r.ComponentRef("animator", c._animator);
    r.ObjectRef("selectShine", c._selectShine);
    r.ComponentRef("audioSource", c._audioSource);
});

} // namespace Gameplay::Game::View
