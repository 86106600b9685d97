/*
 * Decodes WAV data into shared clips and keeps the ones loaded by name in a process-wide cache.
 * Load checks the name, opens the file under the audio folder and passes the stream to
 * FromWavStream, which FromWav also uses for bytes in memory; FromSamples builds the same kind of
 * clip from raw 16-bit values. A finished clip gets a fresh id, under which the mixer stores its
 * converted copy, and the destructor uses that id to drop the copy.
 */
#include "engine/audio/AudioClip.h"

#include "engine/AtomicFile.h"
#include "engine/ComponentRegistry.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/audio/internal/Mixer.h"

#include <SDL.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <new>
#include <stdexcept>

#include <unistd.h>

namespace Engine {

namespace {

// Starts at 1, so 0 stays the id of a clip abandoned by an exception while being built; its
// destructor then finds no chunk to release.
std::atomic<std::uint64_t> g_nextId{1};

struct ClipCache {
    std::filesystem::path dir; ///< empty: the default
    std::map<std::string, std::shared_ptr<const AudioClip>> clips;
};
ClipCache& Cache() {
    static ClipCache* cache = new ClipCache; // outlives every static that may hold a clip
    return *cache;
}

// 64 * 1,048,576 = 67,108,864 bytes, the size limit Load gives to OpenFileLimited.
constexpr std::size_t MaxWavBytes = 64u << 20;

} // namespace

AudioClip::~AudioClip() {
    Internal::Mixer::ReleaseChunk(_id);
}

void AudioClip::FreeSamples::operator()(std::uint8_t* p) const {
    SDL_FreeWAV(p); // SDL_free, which also frees what FromSamples took with SDL_malloc
}

std::shared_ptr<const AudioClip> AudioClip::FromWav(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.empty())
        throw ContentError(name + ": empty file, expected a WAV file");
    return FromWavStream(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), std::move(name));
}

std::shared_ptr<const AudioClip> AudioClip::FromWavStream(SDL_RWops* rw, std::string name) {
    SDL_AudioSpec wavFormat{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    // The 1 makes SDL close the stream even when loading fails, so a caller must not close rw
    // afterwards.
    if (!rw || !SDL_LoadWAV_RW(rw, 1, &wavFormat, &buffer, &length))
        throw ContentError(name + ": not a readable WAV file (" + SDL_GetError() + ")");
    std::shared_ptr<AudioClip> clip(new AudioClip);
    // The clip owns the buffer before the checks below, so a throw there still frees it.
    clip->_pcm.reset(buffer);
    clip->_pcmBytes = length;
    // Bytes of one sample across all channels: 16-bit stereo gives 16 / 8 * 2 = 4, so 176,400
    // bytes are 44,100 frames, or one second at 44,100 Hz. The division below drops an incomplete
    // last frame.
    int frameBytes = SDL_AUDIO_BITSIZE(wavFormat.format) / 8 * wavFormat.channels;
    if (frameBytes <= 0 || wavFormat.freq <= 0 || clip->_pcmBytes < static_cast<std::size_t>(frameBytes))
        throw ContentError(name + ": the WAV file holds no samples");
    clip->_name = std::move(name);
    clip->_format = wavFormat.format;
    clip->_frequency = wavFormat.freq;
    clip->_channels = wavFormat.channels;
    clip->_frames = clip->_pcmBytes / static_cast<std::size_t>(frameBytes);
    clip->_length = static_cast<float>(static_cast<double>(clip->_frames) / wavFormat.freq);
    clip->_id = g_nextId++;
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::FromSamples(std::string name, std::vector<std::int16_t> samples,
                                                        int frequency) {
    if (samples.empty())
        throw std::invalid_argument("AudioClip::FromSamples(" + name + "): no samples");
    if (frequency <= 0)
        throw std::invalid_argument("AudioClip::FromSamples(" + name + "): rate must be positive");
    std::shared_ptr<AudioClip> clip(new AudioClip);
    clip->_pcmBytes = samples.size() * 2;
    clip->_pcm.reset(static_cast<std::uint8_t*>(SDL_malloc(clip->_pcmBytes)));
    if (!clip->_pcm)
        throw std::bad_alloc();
    // Written byte by byte, low byte first, to match AUDIO_S16LSB whatever the host's byte order:
    // -2 is 0xFFFE and becomes FE, FF.
    for (std::size_t i = 0; i < samples.size(); ++i) {
        auto v = static_cast<std::uint16_t>(samples[i]);
        clip->_pcm[2 * i] = static_cast<std::uint8_t>(v & 0xff);
        clip->_pcm[2 * i + 1] = static_cast<std::uint8_t>(v >> 8);
    }
    clip->_name = std::move(name);
    clip->_format = AUDIO_S16LSB;
    clip->_frequency = frequency;
    clip->_channels = 1;
    clip->_frames = samples.size();
    clip->_length = static_cast<float>(static_cast<double>(samples.size()) / frequency);
    clip->_id = g_nextId++;
    return clip;
}

std::filesystem::path AudioClip::AudioDir() {
    auto& cache = Cache();
    return cache.dir.empty() ? Paths::AudioDir() : cache.dir;
}

void AudioClip::SetAudioDir(std::filesystem::path dir) {
    Cache().dir = std::move(dir);
    // Entries are keyed by name alone, so a clip from the former folder would otherwise answer for
    // the new one.
    Cache().clips.clear();
}

void AudioClip::ClearCache() {
    Cache().clips.clear();
}

std::shared_ptr<const AudioClip> AudioClip::Load(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.clips.find(name); it != cache.clips.end())
        return it->second;

    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_root_name())
        throw ContentError("audio clip '" + name + "': expected a name inside the audio folder");
    // Compares whole path parts: "../x" is refused, while "a..b" passes.
    for (const auto& part : rel)
        if (part == "..")
            throw ContentError("audio clip '" + name + "': the name may not leave the audio folder");
    // Appends rather than replaces, so "step.v2" becomes "step.v2.wav".
    if (rel.extension() != ".wav")
        rel += ".wav";
    auto file = AudioDir() / rel;

    // Read by the WAV reader straight into the buffer it keeps: megabytes of music read
    // into memory first would be copied, and their pages touched, twice.
    ReadStatus status{};
    std::string error;
    std::size_t size = 0;
    int fd = OpenFileLimited(file, MaxWavBytes, size, status, error);
    if (fd < 0) {
        if (status == ReadStatus::Missing)
            error = file.string() + ": cannot read: no such file";
        throw ContentError(error + " (audio clip '" + name + "'; are the sounds built?)");
    }
    std::FILE* stream = nullptr;
    int streamError = 0;
    // On success the stream takes over fd. If it fails, or the file is empty, fd is still ours and
    // is closed below; errno is saved first because close may change it.
    if (size > 0 && !(stream = ::fdopen(fd, "rb")))
        streamError = errno;
    if (!stream)
        ::close(fd);
    std::shared_ptr<const AudioClip> clip;
    try {
        if (size == 0)
            throw ContentError(name + ": empty file, expected a WAV file");
        if (!stream)
            throw ContentError(name + ": cannot read (" + std::strerror(streamError) + ")");
        // SDL_TRUE passes the stream on to rw. Without an rw nobody else would close it, so it is
        // closed here, and FromWavStream then throws for the null.
        SDL_RWops* rw = SDL_RWFromFP(stream, SDL_TRUE);
        if (!rw)
            std::fclose(stream);
        clip = FromWavStream(rw, name); // closes the stream
    } catch (const ContentError& e) {
        throw ContentError(file.string() + ": " + e.what());
    }
    // Reached only after a successful decode, so a failed name is tried again on the next request.
    cache.clips.emplace(name, clip);
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::Read(FieldReader& reader, const char* field,
                                                 std::shared_ptr<const AudioClip> fallback) {
    if (!reader.Has(field))
        return fallback;
    std::string name = reader.String(field, "");
    // An empty name means no clip at all, even when there is a fallback; only an absent field
    // keeps the fallback.
    if (name.empty())
        return nullptr;
    try {
        return Load(name);
    } catch (const ContentError& e) {
        reader.Fail(field, e.what());
    }
    return nullptr; // not reached: Fail throws
}

} // namespace Engine
