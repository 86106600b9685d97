/*
 * Maps each sound effect to a clip and to one of two audio sources, and plays it subject to the
 * player's two switches. The `sounds` list must be filled before Awake, which turns it into the
 * clip table; Play and Stop look effects up there, so they do nothing until then. Each source
 * holds one clip at a time, so a new request replaces what that source was playing.
 */
#include "services/SoundService.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/IPreferences.h"
#include "engine/Log.h"

#include <string>

namespace Gameplay::Common {

using Engine::AudioClip;
using Engine::AudioSource;

void SoundService::Construct(Engine::IPreferences& preferences) {
    _preferences = &preferences;
}

void SoundService::Awake() {
    if (_bgSource)
        _bgSource->SetMusic(true); // heard at the player's music volume
    if (_preferences) {
        // Only a stored 1 means on; any other number reads as off.
        MusicEnabled = _preferences->GetInt(MusicEnabledKey, 1) == 1;
        SoundEnabled = _preferences->GetInt(SoundEnabledKey, 1) == 1;
    } else {
        Engine::Log::Error(
            "SoundService on '" + gameObject().Name() +
            "' has no preferences store: music and sound start on and switching them is not kept");
    }
    // Starting empty keeps a second Awake from taking every entry for a repeat.
    _clips.clear();
    for (const Sound& sound : sounds) {
        // emplace leaves an existing entry alone, so the first clip listed for an effect is the
        // one kept.
        if (!_clips.emplace(sound.soundEffect, sound.clip).second) {
            Engine::Log::Error("SoundService on '" + gameObject().Name() +
                               "': " + std::string(ToString(sound.soundEffect)) +
                               " appears twice in sounds; it and the sounds after it are not used");
            break;
        }
    }
}

std::shared_ptr<const AudioClip> SoundService::GetEffect(SoundEffect soundEffect) const {
    auto it = _clips.find(soundEffect);
    return it == _clips.end() ? nullptr : it->second;
}

AudioSource* SoundService::GetSource(SoundEffect effect) const {
    // Win (2048) shares a bit with Background (2062) and gets the background source; Tarakan (16)
    // shares none and gets the effects source.
    return SharesBits(effect, SoundEffect::Background) ? _bgSource : _effectsSource;
}

void SoundService::Play(SoundEffect soundEffect, float volume, bool loop) {
    auto clip = GetEffect(soundEffect);
    // An effect listed with a null clip is treated like one not listed.
    if (!clip)
        return;
    AudioSource* source = GetSource(soundEffect);
    if (!source) {
        // The flag is never reset, so one service logs this once, whichever effect or source is
        // concerned.
        if (!_warnedNoSource)
            Engine::Log::Error("SoundService on '" + gameObject().Name() + "' has no " +
                               (SharesBits(soundEffect, SoundEffect::Background) ? "background" : "effects") +
                               " source: " + std::string(ToString(soundEffect)) + " is not played");
        _warnedNoSource = true;
        return;
    }
    if (!SoundEnabled && source == _effectsSource)
        return;
    // The same looping music carries on (or stays paused) without a restart. A source
    // that has stopped, or finished its clip, is started again.
    if (source->Clip() == clip && loop && (source->IsPlaying() || source->IsPaused()))
        return;

    source->Stop();
    source->SetVolume(volume);
    source->SetLoop(loop);
    source->SetClip(clip);
    source->Play();
    // Music that is off is started and then paused, not skipped, so that EnableMusic(true) can
    // resume the latest request.
    if (!MusicEnabled && source == _bgSource)
        source->Pause();
}

void SoundService::Stop(SoundEffect soundEffect) {
    if (!GetEffect(soundEffect))
        return;
    if (AudioSource* source = GetSource(soundEffect))
        source->Stop();
}

void SoundService::EnableSound(bool enable) {
    SoundEnabled = enable;
    if (_preferences)
        _preferences->SetInt(SoundEnabledKey, enable ? 1 : 0);
}

void SoundService::EnableMusic(bool enable) {
    MusicEnabled = enable;
    if (_preferences)
        _preferences->SetInt(MusicEnabledKey, enable ? 1 : 0);
    // The switch is already set and stored by now, so it holds even without a background source.
    if (!_bgSource)
        return;
    if (enable)
        _bgSource->Resume();
    else
        _bgSource->Pause();
}

// References are filled in once the whole file is read: they go straight into the fields.
void ReadSoundServiceFields(SoundService& s, Engine::FieldReader& r) {
    r.ComponentRef("bgSource", s._bgSource);
    r.ComponentRef("effectsSource", s._effectsSource);
    if (r.Has("sounds")) {
        // Content replaces the list and does not add to it; without the key the list stays as it
        // was.
        s.sounds.clear();
        r.ForEach("sounds", [&s](Engine::FieldReader& item) {
            std::string name = item.String("soundEffect", "");
            auto effect = SoundEffectFromName(name);
            if (!effect)
                item.Fail("soundEffect",
                          "'" + name + "' is not a sound effect name (such as \"DeathFromSaw\")");
            s.sounds.push_back({*effect, AudioClip::Read(item, "clip")});
        });
    }
}

ROACH_REGISTER_COMPONENT(SoundService, ReadSoundServiceFields);

} // namespace Gameplay::Common
