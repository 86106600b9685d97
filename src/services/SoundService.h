#pragma once

#include "services/SoundEffect.h"

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/IPreferences.h"
#include "engine/audio/AudioSource.h"

#include <map>
#include <memory>
#include <vector>

namespace Engine {
class FieldReader;
}

namespace Gameplay::Common {

/// Plays the music and the sound effects through two audio sources: the background
/// source for the music and the death and win jingles (values of the Background mask),
/// the effects source for everything else. Keeps the player's music and sound switches
/// in the plain preferences store as 1/0 under "MusicEnabled" and "SoundEnabled" (a
/// missing key is on). Lives on the project-wide object, so one instance serves every
/// scene and the music goes on across scene changes.
///
/// The sound switch silences only the effects source; the music switch pauses the
/// background source, jingles included. Main thread only.
class SoundService : public Engine::Component {
public:
    static constexpr const char* MusicEnabledKey = "MusicEnabled";
    static constexpr const char* SoundEnabledKey = "SoundEnabled";

    /// Read by level objects before they play their own sounds, and by the menu.
    /// Written through EnableSound / EnableMusic, which also store them.
    bool SoundEnabled = true;
    bool MusicEnabled = true;

    /// Each effect's clip (content); read into the clip table when the object wakes.
    std::vector<Sound> sounds;

    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &SoundService::Construct); }
    void Construct(Engine::IPreferences& preferences);
    /// Reads the two switches and fills the clip table from `sounds`, in order. A
    /// repeated effect is a content fault: it is logged and the rest of the list is not used.
    void Awake() override;

    /// Plays the effect's clip on its source at `volume` (0..1). Nothing happens when
    /// the effect has no clip, or it is an effect and sound is off. A looping request
    /// for the clip its source already holds, playing or paused, leaves it alone (no
    /// restart, no volume change); any other request restarts the source. With music
    /// off, a background request is set up and paused at once.
    void Play(SoundEffect soundEffect, float volume, bool loop);
    /// Stops the effect's source, whatever it plays, if the effect has a clip.
    void Stop(SoundEffect soundEffect);
    /// Sets and stores the sound switch; sounds already playing go on.
    void EnableSound(bool enable);
    /// Sets and stores the music switch, and resumes or pauses the background source.
    void EnableMusic(bool enable);

    Engine::AudioSource* BackgroundSource() const { return _bgSource; }
    Engine::AudioSource* EffectsSource() const { return _effectsSource; }
    void SetSources(Engine::AudioSource* background, Engine::AudioSource* effects) {
        _bgSource = background;
        _effectsSource = effects;
    }

private:
    friend void ReadSoundServiceFields(SoundService&, Engine::FieldReader&);
    std::shared_ptr<const Engine::AudioClip> GetEffect(SoundEffect soundEffect) const;
    Engine::AudioSource* GetSource(SoundEffect effect) const;

    Engine::AudioSource* _bgSource = nullptr;
    Engine::AudioSource* _effectsSource = nullptr;
    std::map<SoundEffect, std::shared_ptr<const Engine::AudioClip>> _clips;
    Engine::IPreferences* _preferences = nullptr;
    bool _warnedNoSource = false;
};

} // namespace Gameplay::Common
