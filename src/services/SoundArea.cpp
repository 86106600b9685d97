/*
 * Plays one audio source directly on trigger entry, taking only the sound switch from the service;
 * without a service or a source, entry does nothing.
 */
#include "services/SoundArea.h"

#include "engine/ComponentRegistry.h"

namespace Gameplay::Common {

void SoundArea::OnTriggerEnter2D(Engine::Collider2D&) {
    if (!_soundService || !_soundService->SoundEnabled || !_audioSource)
        return;
    if (!_audioSource->IsPlaying())
        _audioSource->Play();
}

void ReadSoundAreaFields(SoundArea& a, Engine::FieldReader& r) {
    r.ComponentRef("audioSource", a._audioSource);
}

ROACH_REGISTER_COMPONENT(SoundArea, ReadSoundAreaFields);

} // namespace Gameplay::Common
