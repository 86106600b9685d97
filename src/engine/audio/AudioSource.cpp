#include "engine/audio/AudioSource.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/audio/internal/MixerLibrary.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace Mixer = Internal::Mixer;
using Mixer::Mix;

namespace {

int MixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

/// Starts `clip` on a fresh channel; an empty voice when there is no sound output.
Mixer::Voice StartOnChannel(const std::shared_ptr<const AudioClip>& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Mixer::ChunkFor(*clip);
    if (!chunk)
        return {};
    Mixer::Voice voice = Mixer::Acquire(clip);
    if (voice.channel < 0)
        return {};
    Mix().Mix_Volume(voice.channel, MixVolume(volume));
    if (Mix().Mix_PlayChannel(voice.channel, chunk, loop ? -1 : 0) < 0)
        Mixer::Release(voice);
    return voice;
}

// A sound that began less than this ago may be restarted unheard.
constexpr double RestartUnheard = 0.05;

} // namespace

AudioSource::~AudioSource() {
    Mixer::Release(_voice);
    StopOneShots();
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == _clip)
        return;
    Stop();
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(std::isfinite(volume) ? volume : 0.0f, 0.0f, 1.0f);
    if (Mixer::Owns(_voice))
        Mix().Mix_Volume(_voice.channel, MixVolume(_volume * GroupVolume(_music)));
}

void AudioSource::SetMusic(bool music) {
    _music = music;
    SetVolume(_volume);
}

void AudioSource::SetGroupVolumes(float sound, float music) {
    auto clamp = [](float v) { return std::clamp(std::isfinite(v) ? v : 1.0f, 0.0f, 1.0f); };
    _soundGain = clamp(sound);
    _musicGain = clamp(music);
    ++_revision;
}

void AudioSource::SetLoop(bool loop) {
    if (loop == _loop)
        return;
    _loop = loop;
    SetUpdating(true);
    if (_state == State::Stopped || !Mixer::Owns(_voice) || !_clip)
        return;
    if (loop && !_voiceLoops) {
        // The mixer cannot make a playing sound loop. Just begun, it is restarted
        // looping; otherwise Update restarts it when this pass ends.
        if (_state == State::Playing &&
            (_startFrame == ::Engine::Time::FrameCount() || Elapsed() < RestartUnheard))
            StartVoice();
    } else if (!loop && _voiceLoops) {
        double length = _clip->Length();
        double left = length - std::fmod(Elapsed(), length);
        Mix().Mix_ExpireChannel(_voice.channel, std::max(1, static_cast<int>(std::ceil(left * 1000))));
        _voiceLoops = false;
    }
}

void AudioSource::Play() {
    if (!_clip)
        return;
    StartVoice();
}

void AudioSource::StartVoice() {
    Mixer::Release(_voice);
    _state = State::Playing;
    SetUpdating(true);
    _started = Clock::now();
    _pausedFor = {};
    _startFrame = ::Engine::Time::FrameCount();
    _voice = StartOnChannel(_clip, _volume * GroupVolume(_music), _loop);
    _voiceLoops = _loop;
    _quietUntil = ::Engine::Time::UnscaledTime() + _clip->Length();
}

void AudioSource::Stop() {
    Mixer::Release(_voice);
    _state = State::Stopped;
}

void AudioSource::Pause() {
    if (_state != State::Playing)
        return;
    if (!VoiceSounding()) {
        Stop();
        return;
    }
    if (Mixer::Owns(_voice))
        Mix().Mix_Pause(_voice.channel);
    _pausedAt = Clock::now();
    _state = State::Paused;
}

void AudioSource::Resume() {
    if (_state != State::Paused)
        return;
    if (Mixer::Owns(_voice))
        Mix().Mix_Resume(_voice.channel);
    _pausedFor += Clock::now() - _pausedAt;
    _state = State::Playing;
    if (_clip)
        _quietUntil = ::Engine::Time::UnscaledTime() + (_clip->Length() - Elapsed());
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
    if (!clip)
        return;
    std::erase_if(_oneShots,
                  [](const Mixer::Voice& v) { return !Mixer::Owns(v) || !Mix().Mix_Playing(v.channel); });
    Mixer::Voice voice =
        StartOnChannel(clip, _volume * GroupVolume(_music) * std::max(0.0f, volumeScale), false);
    if (voice.channel >= 0)
        _oneShots.push_back(voice);
}

double AudioSource::Elapsed() const {
    auto end = _state == State::Paused ? _pausedAt : Clock::now();
    return std::chrono::duration<double>(end - _started - _pausedFor).count();
}

bool AudioSource::VoiceSounding() const {
    if (_voice.channel >= 0)
        return Mixer::Owns(_voice) && Mix().Mix_Playing(_voice.channel);
    // No channel: silent, kept by the clock.
    return _clip && (_loop || Elapsed() < _clip->Length());
}

bool AudioSource::IsPlaying() const {
    return _state == State::Playing && VoiceSounding();
}

float AudioSource::Time() const {
    if (_state == State::Stopped || !_clip || _clip->Length() <= 0)
        return 0;
    if (_state == State::Playing && !VoiceSounding())
        return 0;
    return static_cast<float>(std::fmod(Elapsed(), static_cast<double>(_clip->Length())));
}

void AudioSource::StopOneShots() {
    for (auto& v : _oneShots)
        Mixer::Release(v);
    _oneShots.clear();
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _state != State::Playing)
        Play();
}

void AudioSource::OnDisable() {
    Stop();
    StopOneShots();
}

void AudioSource::Update() {
    if (_gainRevision != _revision) {
        _gainRevision = _revision;
        SetVolume(_volume);
    }
    // Nothing to watch until it plays again, or, for a loop kept by the clock alone (no
    // sound device), until it stops looping.
    if (_state == State::Stopped || (_state == State::Playing && _loop && _voice.channel < 0)) {
        SetUpdating(false);
        return;
    }
    if (_state == State::Playing && _voice.channel < 0) {
        // A sound kept by the clock alone is watched by the frame clock, which it has
        // already (in play frame times are real times; a headless run's frames are its
        // time): no clock is read a frame.
        if (::Engine::Time::UnscaledTime() < _quietUntil)
            return;
        if (_loop && _clip)
            StartVoice(); // looping was asked for after the sound began
        else
            Stop();
        return;
    }
    if (_state != State::Playing || VoiceSounding())
        return;
    if (_loop && _clip)
        StartVoice(); // looping was asked for after the sound began
    else
        Stop();
}

ROACH_REGISTER_COMPONENT(AudioSource, [](AudioSource& s, FieldReader& r) {
    s.SetClip(AudioClip::Read(r, "clip", s.Clip()));
    s.SetVolume(r.Float("volume", s.Volume(), 0, 1));
    s.SetLoop(r.Bool("loop", s.Loop()));
    s.SetMusic(r.Bool("music", s.IsMusic()));
    s.SetPlayOnAwake(r.Bool("playOnAwake", s.PlayOnAwake()));
});

} // namespace Engine
