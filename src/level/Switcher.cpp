/*
 * Runs a two-state lever: each Interact calls Do or Undo on the actions, flips the picture, tells
 * the Switch subscribers and plays a clip. Start joins both action lists into _run, _actions ahead
 * of _defaultActions, and Interact goes through that list in the same order both ways.
 */
#include "level/Switcher.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/render/SpriteRenderer.h"
#include "level/InteractableItemAction.h"
#include "services/SoundService.h"

namespace Gameplay::Game::View {

void Switcher::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &Switcher::Construct);
}

void Switcher::Start() {
    // Interact may have called this before the first frame; the later call then does nothing.
    if (_started)
        return;
    _started = true;
    if (_sprite)
        _sprite->MayMirror(false, true); // a toggle turns it upside down
    _run.clear();
    for (InteractableItemAction* a : _actions)
        _run.emplace_back(a);
    for (InteractableItemAction* a : _defaultActions)
        _run.emplace_back(a);
}

void Switcher::Interact() {
    Start(); // a flip before the first frame still drives every action
    std::shared_ptr<const Engine::AudioClip> clip;
    if (!_selected) {
        clip = _turnOnClip;
        _selected = true;
        // Turning on, the subscribers are told before the actions run; turning off, after them.
        SwitchToggle();
        for (auto& action : _run)
            if (action)
                action->Do();
    } else {
        for (auto& action : _run)
            if (action)
                action->Undo();
        clip = _turnOffClip;
        SwitchToggle();
        _selected = false;
    }
    // A missing sound service counts as sound on.
    bool soundOn = !_soundService || _soundService->SoundEnabled;
    if (soundOn && _audioSource && clip)
        _audioSource->PlayOneShot(clip);
}

void Switcher::SwitchToggle() {
    if (_sprite) {
        Engine::Transform& t = _sprite->transform();
        Engine::Vector2 s = t.LocalScale();
        // Negating y mirrors the picture: a scale of 1 becomes -1, and the next flip makes it 1
        // again.
        t.SetLocalScale({s.x, -s.y});
    }
    if (Switch.HasSubscribers())
        Switch.Invoke();
}

void Switcher::CanBeActivated(bool flag) {
    // Switches the glow's whole object, not just its renderer.
    if (_glow)
        _glow->gameObject().SetActive(flag);
}

Engine::Vector2 Switcher::Position() const {
    return transform().Position();
}

ROACH_REGISTER_COMPONENT(Switcher, [](Switcher& s, Engine::FieldReader& r) {
    r.ComponentRef("sprite", s._sprite);
    r.ComponentRef("glow", s._glow);
    r.ComponentRefs("defaultActions", s._defaultActions);
    r.ComponentRefs("actions", s._actions);
    r.ComponentRef("audioSource", s._audioSource);
    s._turnOnClip = Engine::AudioClip::Read(r, "turnOnClip", s._turnOnClip);
    s._turnOffClip = Engine::AudioClip::Read(r, "turnOffClip", s._turnOffClip);
});

} // namespace Gameplay::Game::View
