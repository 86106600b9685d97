#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct SDL_RWops;

namespace Engine {

class FieldReader;

/// A sound: PCM samples decoded once from a WAV file, immutable and shared by every
/// source that plays it (sources compare clips by identity). Decoding needs no sound
/// device; the mixer gets its own converted copy when the clip is first played.
class AudioClip {
public:
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// A clip from the bytes of a WAV file. Throws ContentError naming `name` when the
    /// bytes are not a WAV file SDL can read, or hold no samples.
    static std::shared_ptr<const AudioClip> FromWav(std::span<const std::uint8_t> bytes, std::string name);
    /// A mono 16-bit clip from samples (generated sounds, tests). Throws
    /// std::invalid_argument when there are no samples or the rate is not positive.
    static std::shared_ptr<const AudioClip> FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int frequency);

    /// The clip `name` ("oven_on", or "oven_on.wav") of the audio folder, decoded on the
    /// first request and kept for the run. Throws ContentError naming the file when the
    /// name leaves the folder (absolute, or with ".."), or the file is missing or unreadable.
    static std::shared_ptr<const AudioClip> Load(const std::string& name);
    /// Where Load looks: the folder set here, else Paths::AudioDir().
    static std::filesystem::path AudioDir();
    static void SetAudioDir(std::filesystem::path dir);
    /// Forgets the loaded clips (sources keep the ones they hold).
    static void ClearCache();

    /// A clip field of a content file: a clip name, or absent (then `fallback`). A name
    /// that cannot be loaded fails the field.
    static std::shared_ptr<const AudioClip> Read(FieldReader& reader, const char* field,
                                                 std::shared_ptr<const AudioClip> fallback = nullptr);

    const std::string& Name() const { return _name; }
    /// Duration in seconds.
    float Length() const { return _length; }
    int Frequency() const { return _frequency; }
    int Channels() const { return _channels; }
    std::size_t SampleFrames() const { return _frames; }

    // The mixer's view.
    std::uint64_t Id() const { return _id; }
    std::uint16_t Format() const { return _format; }
    std::span<const std::uint8_t> Pcm() const { return {_pcm.get(), _pcmBytes}; }

private:
    AudioClip() = default;
    /// FromWav from a stream, which it closes.
    static std::shared_ptr<const AudioClip> FromWavStream(SDL_RWops* rw, std::string name);
    struct FreeSamples {
        void operator()(std::uint8_t* p) const;
    };

    std::string _name;
    /// In the buffer the WAV reader gave (a copy of megabytes of music would cost a start
    /// as much again), or one of the same kind.
    std::unique_ptr<std::uint8_t[], FreeSamples> _pcm;
    std::size_t _pcmBytes = 0;
    std::uint16_t _format = 0; ///< SDL_AudioFormat
    int _frequency = 0;
    int _channels = 0;
    std::size_t _frames = 0;
    float _length = 0;
    std::uint64_t _id = 0;
};

} // namespace Engine
