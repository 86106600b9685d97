/*
 * Runs a swarm from its starting place to a target by tween, or fades a full-screen cover in and
 * out when reduced motion is on. Construct records the starting place and must come before Show,
 * which does nothing without a tween manager or a swarm. Both kinds of run live in the one
 * `_sequence`, killed before a new one is built, so two never overlap. Each ends by calling Reset,
 * which hides swarm and cover and puts the swarm back.
 */
#include "level/TarakansOnStart.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/PlayerOptions.h"
#include "engine/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tween/Shortcuts.h"
#include "services/SoundService.h"
#include "tween/Manager.h"

namespace Gameplay::Game::View {

void TarakansOnStart::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &TarakansOnStart::Construct);
}

void TarakansOnStart::Construct(Common::SoundService* soundService, Tween::Manager& tweens) {
    _soundService = soundService;
    _tweens = &tweens;
    // Read before a run can move the swarm, because Reset returns it to this place.
    if (_tarakans)
        _initialPosition = Position(*_tarakans);
}

// Place chooses between anchored and world position by the same test, so a value read here can be
// written back. The target is read here too, so it must be the same kind of object as the swarm
// for both points to share one space.
Engine::Vector2 TarakansOnStart::Position(Engine::GameObject& object) const {
    if (auto* rect = object.GetComponent<Engine::RectTransform>())
        return rect->AnchoredPosition();
    return object.transform().Position();
}

// Dereferences `_tarakans` unchecked, so callers test the swarm first.
void TarakansOnStart::Place(Engine::Vector2 position) {
    if (auto* rect = _tarakans->GetComponent<Engine::RectTransform>())
        rect->SetAnchoredPosition(position);
    else
        _tarakans->transform().SetPosition(position);
}

void TarakansOnStart::Show(float duration) {
    if (!_tarakans || !_tweens)
        return;
    // The fade keeps its own timings: `duration` is ignored and the swarm's sound is not played.
    if (Engine::PlayerOptions::ReduceMotion()) {
        ShowFade();
        return;
    }
    if ((!_soundService || _soundService->SoundEnabled) && _audioSource && _tarakansSound)
        _audioSource->PlayOneShot(_tarakansSound);
    _tarakans->SetActive(true);
    _sequence.Kill();
    // Read after the kill, so the run starts wherever the swarm now stands; a Reset beforehand
    // makes that its starting place.
    const Engine::Vector2 from = Position(*_tarakans);
    const Engine::Vector2 to = _targetPoint ? Position(*_targetPoint) : from;
    // The setter checks this reference on each step, because the swarm can be destroyed while the
    // tween still runs.
    Engine::Ref<Engine::GameObject> swarm(_tarakans);
    Tween::Tweener run = _tweens->To([from] { return from; },
                                     [this, swarm](Engine::Vector2 p) {
                                         if (swarm)
                                             Place(p);
                                     },
                                     to, duration < 0 ? 0 : duration);
    run.SetEase(Tween::Ease::Linear); // a running swarm, not a sliding panel
    _sequence = _tweens->CreateSequence();
    // The callbacks hold `this`, so the sequence is linked to this component's life.
    _sequence.Append(run)
        .AppendCallback([this] { Reset(); })
        .SetUpdate(Tween::TimeMode::Unscaled)
        .SetLink(LifeToken());
}

void TarakansOnStart::ShowFade() {
    _sequence.Kill();
    if (!_cover) {
        Engine::GameObject& cover = gameObject().scene().CreateGameObject("Fade", &transform());
        cover.SetLayer(gameObject().Layer());
        auto& rect = cover.AddComponent<Engine::RectTransform>();
        // Anchors on opposite corners with no extra size stretch the cover over its whole parent.
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        _cover = &cover.AddComponent<Engine::Image>();
        _cover->SetColor({0.1f, 0.05f, 0.03f, 1});
        _cover->SetRaycastTarget(false);
    }
    // The cover is reused, and a fade cut short may have left it partly dark.
    _cover->SetAlpha(0);
    _cover->gameObject().SetActive(true);
    // Dark before the scene loader lets the new scene in, light again soon after.
    _sequence = _tweens->CreateSequence();
    // 0.3 s to dark, 0.6 s held and 0.35 s back make 1.25 s in all.
    _sequence.Append(Tween::Fade(*_tweens, *_cover, 1, FadeInSeconds))
        .AppendInterval(FadeHoldSeconds)
        .Append(Tween::Fade(*_tweens, *_cover, 0, FadeOutSeconds))
        .AppendCallback([this] { Reset(); })
        .SetUpdate(Tween::TimeMode::Unscaled)
        .SetLink(LifeToken());
}

void TarakansOnStart::Reset() {
    _sequence.Kill();
    // Comes before the swarm check, so the cover is hidden even when there is no swarm.
    if (_cover)
        _cover->gameObject().SetActive(false);
    if (!_tarakans)
        return;
    _tarakans->SetActive(false);
    Place(_initialPosition);
}

void TarakansOnStart::OnDestroy() {
    _sequence.Kill();
}

ROACH_REGISTER_COMPONENT(TarakansOnStart, [](TarakansOnStart& t, Engine::FieldReader& r) {
    r.ObjectRef("tarakans", t._tarakans);
    r.ObjectRef("targetPoint", t._targetPoint);
    r.ComponentRef("audioSource", t._audioSource);
    t._tarakansSound = Engine::AudioClip::Read(r, "tarakansSound", t._tarakansSound);
});

} // namespace Gameplay::Game::View
