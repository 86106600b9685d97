/*
 * Switches a hazard between burning and cooling by a timer, and lets it kill only while burning.
 * Update ticks the timer, its end event calls HandleTimerEnd, and that enters the other state
 * through SetState, which reloads the timer and so keeps the cycle going. Awake has to run first,
 * since it makes the timer and enters the start state.
 */
#include "level/DamageWithPauses.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteField.h"
#include "engine/render/SpriteRenderer.h"
#include "level/LevelContent.h"
#include "services/SoundService.h"

namespace Gameplay::Game::View {

void DamageWithPauses::Awake() {
    _timer = std::make_unique<Common::Timer>(0.0f);
    _timerEnd = _timer->OnTimerEnd.Add([this] { HandleTimerEnd(); });
    if (spriteRenderer) {
        spriteRenderer->MaySwitchTo(on);
        spriteRenderer->MaySwitchTo(off);
    }
    {
        // The sound routine's frame is made now, while the level is built, and given back
        // unrun: every burning cycle in play reuses the kept block.
        Engine::Routine warm = PlayOvenSound(0.0f);
    }
    // Comes after the timer is made, because SetState loads the first countdown into it.
    SetState(_startState);
}

void DamageWithPauses::SetState(State state) {
    _state = state;
    bool burning = state == State::On;
    if (trigger)
        trigger->SetEnabled(burning);
    for (Engine::GameObject* flame : _particlesOnActive)
        if (flame)
            flame->SetActive(burning);
    if (spriteRenderer)
        spriteRenderer->SetSprite(burning ? on : off);
    // With the default 3 and 3 the oven burns for three seconds, then cools for three. This also
    // runs from within the timer's own end event.
    if (_timer)
        _timer->RemainingSeconds = burning ? durationOn : durationOff;
    // Leaves only after trigger, flames, sprite and countdown are set, so a muted oven still burns
    // and kills. Without a sound service, sound counts as on.
    if (SoundService() && !SoundService()->SoundEnabled)
        return;
    if (burning) {
        // The clip starts now; the routine only waits for it to end.
        Play(_on, false);
        // Play has just put the on clip into the source, so the length read here is that clip's: a
        // 1.5 s clip brings the loop in 1.5 s later. With no source or clip the wait is 0.
        StartRoutine(
            PlayOvenSound(_audioSource && _audioSource->Clip() ? _audioSource->Clip()->Length() : 0.0f));
    } else
        Play(_off, false);
}

void DamageWithPauses::HandleTimerEnd() {
    SetState(_state == State::Off ? State::On : State::Off);
}

void DamageWithPauses::Play(std::shared_ptr<const Engine::AudioClip> clip, bool loop) {
    if (!_audioSource)
        return;
    _audioSource->SetClip(std::move(clip));
    _audioSource->Play();
    _audioSource->SetLoop(loop);
}

Engine::Routine DamageWithPauses::PlayOvenSound(float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    Play(_loop, true);
}

void DamageWithPauses::Update() {
    if (_timer)
        _timer->Tick(Engine::Time::DeltaTime());
}

void DamageWithPauses::OnTriggerEnter2D(Engine::Collider2D& other) {
    // The trigger reference is optional, so disabling it in SetState may not happen; this check
    // keeps a cooling oven harmless either way.
    if (_state == State::On)
        Kill(other);
}

void DamageWithPauses::OnDestroy() {
    if (_timer && _timerEnd != 0)
        _timer->OnTimerEnd.Remove(_timerEnd);
    _timerEnd = 0;
}

ROACH_REGISTER_COMPONENT(DamageWithPauses, [](DamageWithPauses& d, Engine::FieldReader& r) {
    using namespace LevelContent;
    ReadOrSwitchOff(d, [&] {
        Damagable::ReadFields(d, r);
        d.durationOn = r.Float("durationOn", d.durationOn);
        d.durationOff = r.Float("durationOff", d.durationOff);
        r.ComponentRef("spriteRenderer", d.spriteRenderer);
        d.on = Engine::ReadSprite(r, "on", d.on);
        d.off = Engine::ReadSprite(r, "off", d.off);
        r.ComponentRef("trigger", d.trigger);
        // The order of the names follows State: Off is 0, On is 1.
        d._startState = static_cast<DamageWithPauses::State>(
            r.Enum("startState", {"Off", "On"}, static_cast<int>(d._startState)));
        r.ObjectRefs("particlesOnActive", d._particlesOnActive);
        r.ComponentRef("audioSource", d._audioSource);
        d._on = Engine::AudioClip::Read(r, "onClip", d._on);
        d._off = Engine::AudioClip::Read(r, "offClip", d._off);
        d._loop = Engine::AudioClip::Read(r, "loopClip", d._loop);
    });
});

} // namespace Gameplay::Game::View
