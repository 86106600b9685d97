/*
 * Lets the hero ride by making it a child of the platform, and picks a sound from the leg's
 * progress. The start of a touch only remembers the hero and its parent; Update attaches the hero
 * once it stands above the marker, and the end of the touch gives the old parent back. The three
 * share _player, _oldParent and _carried, which are set and cleared together.
 */
#include "level/PlatformController.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/LevelContent.h"
#include "level/IPlayerView.h"
#include "level/PlayerContact.h"
#include "services/SoundService.h"

namespace Gameplay::Game::View {

namespace {

// The object that carries the player view (the hero's root, not a child collider's object).
Engine::GameObject* PlayerObjectOf(const Engine::Collision2D& collision) {
    IPlayerView* view = PlayerViewOf(collision);
    // A cross-cast from the view interface to the component that implements it. A null view casts
    // to null, so a contact with anything else needs no check of its own.
    auto* component = dynamic_cast<Engine::Component*>(view);
    return component ? &component->gameObject() : nullptr;
}

} // namespace

void PlatformController::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &PlatformController::Construct);
    // The hero becomes a child while carried: its place is made now, not on the first ride.
    transform().ReserveChildren(1);
}

Engine::GameObject* PlatformController::Carried() const {
    // _player is set from the first touch, before any riding, so the flag has to decide.
    return _carried ? _player.Get() : nullptr;
}

void PlatformController::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    Engine::GameObject* player = PlayerObjectOf(collision);
    if (!player)
        return;
    if (_player.Get() == player)
        return; // a second contact point of the same touch
    _player = player;
    // Read before the hero is attached: afterwards its parent would be this platform.
    Engine::Transform* parent = player->transform().Parent();
    _oldParent = parent ? &parent->gameObject() : nullptr;
    _carried = false;
}

void PlatformController::OnCollisionExit2D(const Engine::Collision2D& collision) {
    Engine::GameObject* player = PlayerObjectOf(collision);
    if (!player || _player.Get() != player)
        return;
    // The parent is checked too, because something else may have taken the hero since; it is then
    // left where it is.
    if (_carried && player->transform().Parent() == &transform()) {
        Engine::GameObject* parent = _oldParent.Get();
        player->transform().SetParent(parent ? &parent->transform() : nullptr, true);
    }
    _player = nullptr;
    _oldParent = nullptr;
    _carried = false;
}

void PlatformController::Update() {
    Engine::GameObject* player = _player.Get();
    if (player && !_carried && _point &&
        player->transform().Position().y > _point->transform().Position().y) {
        player->transform().SetParent(&transform(), true);
        _carried = true;
    }
    // Moves the platform after the attaching, so a hero attached in this frame already travels
    // with this frame's step.
    MovingController::Update();
}

void PlatformController::OnProgress(float progress) {
    // Without a sound service the platform sounds as if sound were on.
    if ((_soundService && !_soundService->SoundEnabled) || !_audioSource)
        return;
    const double p = progress;
    // Progress 0.05 picks _start, 0.5 _move and 0.9 _stop. The comparison is in double, so a float
    // 0.8, which widens to slightly more than 0.8, already picks _stop.
    const std::shared_ptr<const Engine::AudioClip>& clip = p > 0.8 ? _stop : p < 0.1 ? _start : _move;
    if (_audioSource->Clip() == clip)
        return; // a playing clip is not restarted
    _audioSource->SetClip(clip);
    _audioSource->Stop();
    _audioSource->Play();
    // Only _move loops, as the middle of a leg can outlast the clip.
    _audioSource->SetLoop(clip == _move);
}

ROACH_REGISTER_COMPONENT(PlatformController, [](PlatformController& p, Engine::FieldReader& r) {
    LevelContent::ReadOrSwitchOff(p, [&] {
        ReadMovingFields(p, r);
        r.ObjectRef("point", p._point);
        r.ComponentRef("audioSource", p._audioSource);
        p._start = Engine::AudioClip::Read(r, "startClip", p._start);
        p._move = Engine::AudioClip::Read(r, "moveClip", p._move);
        p._stop = Engine::AudioClip::Read(r, "stopClip", p._stop);
    });
});

} // namespace Gameplay::Game::View
