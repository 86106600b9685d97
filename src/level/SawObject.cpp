/*
 * Turns a blade a step each frame, from its own Update or from that of the Saw driving it. The two
 * objects point at each other, so DriveFrom and OnDestroy keep both ends in step.
 */
#include "level/SawObject.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/audio/AudioSource.h"
#include "level/LevelContent.h"
#include "level/Saw.h"
#include "services/SoundService.h"

namespace Gameplay::Game::View {

void SawObject::Awake() {
    _awoken = true;
    if (_audioSource && SoundService() && !SoundService()->SoundEnabled) {
        // The source may wake after us: it must not start the loop then either.
        _audioSource->SetPlayOnAwake(false);
        // Covers the other order, a source that woke first and is already playing.
        _audioSource->Stop();
    }
}

void SawObject::Turn() {
    Engine::Transform& t = transform();
    t.SetRotation(t.Rotation() + TurnStep());
}

void SawObject::DriveFrom(Saw* saw) {
    _driver = saw;
    // Own updates stop while a driver is set, or the blade would turn twice a frame.
    SetUpdating(saw == nullptr);
}

void SawObject::OnDestroy() {
    if (_driver)
        _driver->BladeGone();
    _driver = nullptr;
}

ROACH_REGISTER_COMPONENT(SawObject, [](SawObject& s, Engine::FieldReader& r) {
    LevelContent::ReadOrSwitchOff(s, [&] {
        Damagable::ReadFields(s, r);
        s._sawSpeed = r.Float("sawSpeed", s._sawSpeed);
        r.ComponentRef("audioSource", s._audioSource);
    });
});

} // namespace Gameplay::Game::View
