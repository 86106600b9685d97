#pragma once

#include "services/SoundService.h"

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/audio/AudioSource.h"

namespace Engine {
class FieldReader;
}

namespace Gameplay::Common {

/// Starts its audio source when anything enters its trigger, unless sound is off or
/// the source is already playing.
class SoundArea : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &SoundArea::Construct); }
    void Construct(SoundService& soundService) { _soundService = &soundService; }

    void SetAudioSource(Engine::AudioSource* source) { _audioSource = source; }
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

private:
    friend void ReadSoundAreaFields(SoundArea&, Engine::FieldReader&);
    Engine::AudioSource* _audioSource = nullptr;
    SoundService* _soundService = nullptr;
};

} // namespace Gameplay::Common
