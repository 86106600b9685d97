#pragma once

namespace Engine {

struct AudioDeviceOptions {
    int frequency = 44100; ///< output samples per second
    int chunkSize = 1024;  ///< samples per mixing buffer: latency against dropouts
    int channels = 32;     ///< mixing channels to start with; more are added on demand
};

/// Owns the sound output: opens the mixer when made, closes it when destroyed. One
/// may exist at a time; the frame loop makes it after SDL starts and destroys it
/// before SDL quits. When no sound device can be opened the game runs silently:
/// audio sources keep their state (is-playing, time) by the clock alone, and the log
/// says so once per run. Which driver is used is SDL's choice (SDL_AUDIODRIVER;
/// headless runs set "dummy").
///
/// Clips and sources may be made before, during and after the device's life: clips
/// are handed to the mixer when first played. Main thread only.
class AudioDevice {
public:
    explicit AudioDevice(AudioDeviceOptions options = {});
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// This device produced sound output.
    bool Opened() const { return _opened; }
    /// Some device is open now.
    static bool IsOpen();
    /// Silences (or restores) all output at the device, leaving every source's own
    /// volume and the player's sound switches alone: used while the window is away.
    static void SetMuted(bool muted);

private:
    bool _opened = false;
    bool _startedAudio = false; ///< this device started SDL's audio subsystem
};

} // namespace Engine
