#pragma once

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/Mixer.h"

#include <chrono>
#include <memory>
#include <vector>

namespace Engine {

/// Plays clips on its object. Its main sound (Play) is one at a time: playing again
/// restarts it; PlayOneShot adds a sound beside it that neither cuts nor is cut by
/// the main sound. Sounds go on in real time, also while the game is paused (time
/// scale 0): pause them yourself. Deactivating or destroying the object stops its sounds.
///
/// Without a sound device everything but the output behaves the same: IsPlaying and
/// Time follow the clock and the clip's length, and the scene's update pass ends such a
/// sound once the frame clock (unscaled) has run its length. Main thread only.
class AudioSource : public Component {
public:
    ~AudioSource() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return _clip; }
    /// A different clip stops the main sound.
    void SetClip(std::shared_ptr<const AudioClip> clip);

    /// 0..1 (clamped); applies to the main sound at once.
    float Volume() const { return _volume; }
    void SetVolume(float volume);

    /// Set on a playing sound, looping starts at its next end (at once if it began
    /// this frame); cleared, the sound plays its current pass to the end.
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

    /// Plays the main sound when the object becomes active.
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool play) { _playOnAwake = play; }

    /// Starts the clip from its beginning (nothing without a clip).
    void Play();
    void Stop();
    /// Holds the main sound where it is; Resume continues it. Neither does anything
    /// to a stopped sound.
    void Pause();
    void Resume();
    /// Plays `clip` once at Volume() × volumeScale beside the main sound.
    void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1);

    /// The main sound is sounding (not paused, not finished).
    bool IsPlaying() const;
    bool IsPaused() const { return _state == State::Paused; }
    /// Seconds into the clip of the main sound (0 when stopped).
    float Time() const;

    /// Music is heard at the player's music volume, everything else at the sound volume.
    bool IsMusic() const { return _music; }
    void SetMusic(bool music);
    /// The player's two volumes (0..1, clamped), applied to every source at its next frame.
    static void SetGroupVolumes(float sound, float music);
    static float GroupVolume(bool music) { return music ? _musicGain : _soundGain; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    enum class State { Stopped, Playing, Paused };
    using Clock = std::chrono::steady_clock;

    void StartVoice();
    double Elapsed() const; ///< seconds since the main sound began, pauses excluded
    bool VoiceSounding() const;
    void StopOneShots();

    std::shared_ptr<const AudioClip> _clip;
    float _volume = 1;
    bool _loop = false;
    bool _playOnAwake = false;

    State _state = State::Stopped;
    Internal::Mixer::Voice _voice;
    bool _voiceLoops = false; ///< the channel was told to loop
    Clock::time_point _started{};
    Clock::duration _pausedFor{};
    Clock::time_point _pausedAt{};
    std::uint64_t _startFrame = 0;
    /// Frame-clock time (unscaled) before which a sound kept by the clock alone cannot
    /// have ended: Update reads no clock until then.
    double _quietUntil = 0;
    std::vector<Internal::Mixer::Voice> _oneShots;
    bool _music = false;
    unsigned _gainRevision = 0; ///< the group volumes last applied to the main sound

    static inline float _soundGain = 1;
    static inline float _musicGain = 1;
    static inline unsigned _revision = 0;
};

} // namespace Engine
