/*
 * Opens the sound output through SDL_mixer and hands out its channels. Everything works on one
 * shared state: the constructor records the format the device really has, ChunkFor converts a clip
 * to it on first use and stores the result by clip id, and Acquire claims a channel and returns a
 * voice that Owns and Release check later. A source asks for the chunk, then the voice, then
 * starts playback. Without an open device ChunkFor gives null and Acquire an empty voice, so
 * callers carry on silently.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/Log.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/internal/Mixer.h"
#include "engine/audio/internal/MixerLibrary.h"

#include <SDL.h>

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Engine {

using Internal::Mixer::Mix;

namespace {

constexpr int MaxChannels = 256;

// Has no destructor that frees the mixer's part: FreeChunk must run before samples goes away, or
// the mixer could read freed memory.
struct Chunk {
    Mix_Chunk* chunk = nullptr;
    std::vector<Uint8> samples; ///< the chunk points into these
};

struct Slot {
    bool claimed = false;
    // Changes with each claim, which tells a current voice from an older one on the same channel.
    std::uint64_t generation = 0;
    std::shared_ptr<const AudioClip> clip; ///< kept alive while the channel may play it
};

struct MixerState {
    bool open = false;
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    std::unordered_map<std::uint64_t, Chunk> chunks;
    // Ids of clips that failed conversion, so the error is logged once instead of at each play.
    std::unordered_set<std::uint64_t> unconvertible;
    std::vector<Slot> slots;
    std::uint64_t nextGeneration = 1;
    bool warnedNoDevice = false;
    bool warnedNoChannel = false;
};

MixerState& State() {
    static MixerState* state = new MixerState; // clips in other statics may outlive any local static
    return *state;
}

void FreeChunk(Chunk& c) {
    if (c.chunk)
        Mix().Mix_FreeChunk(c.chunk); // halts every channel playing it first
    c.chunk = nullptr;
}

} // namespace

// [SECTION] mixer internals

namespace Internal::Mixer {

bool IsOpen() {
    return State().open;
}

Mix_Chunk* ChunkFor(const AudioClip& clip) {
    auto& s = State();
    if (!s.open)
        return nullptr;
    if (auto it = s.chunks.find(clip.Id()); it != s.chunks.end())
        return it->second.chunk;
    if (s.unconvertible.count(clip.Id()))
        return nullptr;

    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, clip.Format(), static_cast<Uint8>(clip.Channels()), clip.Frequency(),
                          s.format, static_cast<Uint8>(s.channels), s.frequency) < 0) {
        Log::Error("Audio clip '" + clip.Name() +
                   "' cannot be converted for the sound device: " + SDL_GetError());
        s.unconvertible.insert(clip.Id());
        return nullptr;
    }
    Chunk c;
    // SDL converts in place, so the buffer needs room for the largest intermediate size, len *
    // len_mult. Going from mono 22,050 Hz to stereo 44,100 Hz at 16 bits, 1,000 bytes grow to
    // about 4,000.
    c.samples.resize(clip.Pcm().size() * static_cast<std::size_t>(cvt.len_mult));
    std::copy(clip.Pcm().begin(), clip.Pcm().end(), c.samples.begin());
    cvt.buf = c.samples.data();
    cvt.len = static_cast<int>(clip.Pcm().size());
    if (cvt.needed && SDL_ConvertAudio(&cvt) < 0) {
        Log::Error("Audio clip '" + clip.Name() +
                   "' cannot be converted for the sound device: " + SDL_GetError());
        s.unconvertible.insert(clip.Id());
        return nullptr;
    }
    // Trimmed to the converted length before the mixer gets the pointer; samples must not be
    // resized after that.
    c.samples.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : clip.Pcm().size());
    c.chunk = Mix().Mix_QuickLoad_RAW(c.samples.data(), static_cast<Uint32>(c.samples.size()));
    if (!c.chunk) {
        Log::Error("Audio clip '" + clip.Name() + "' cannot be given to the mixer: " + Mix_GetError());
        s.unconvertible.insert(clip.Id());
        return nullptr;
    }
    // Moving the vector keeps its heap buffer, so the chunk's pointer into it stays valid.
    return s.chunks.emplace(clip.Id(), std::move(c)).first->second.chunk;
}

// Called by every clip's destructor, even with no device open; the chunk table is empty then, and
// the mixer library is not touched.
void ReleaseChunk(std::uint64_t clipId) {
    auto& s = State();
    s.unconvertible.erase(clipId);
    auto it = s.chunks.find(clipId);
    if (it == s.chunks.end())
        return;
    FreeChunk(it->second);
    s.chunks.erase(it);
}

Voice Acquire(std::shared_ptr<const AudioClip> clip) {
    auto& s = State();
    if (!s.open)
        return {};
    int found = -1;
    for (int i = 0; i < static_cast<int>(s.slots.size()); ++i) {
        Slot& slot = s.slots[static_cast<std::size_t>(i)];
        // A paused channel still counts as playing, so a paused sound keeps its channel.
        if (!slot.claimed || !Mix().Mix_Playing(i)) {
            // A claimed channel that has finished playing is taken over as well; the new
            // generation below cuts off its former voice.
            found = i;
            break;
        }
    }
    if (found < 0) {
        int now = static_cast<int>(s.slots.size());
        if (now >= MaxChannels) {
            if (!s.warnedNoChannel)
                Log::Warning("All " + std::to_string(MaxChannels) +
                             " sound channels are busy: a sound is skipped");
            s.warnedNoChannel = true;
            return {};
        }
        // Doubles up to the limit, for example 32, 64, 128, 256. The first new channel has the old
        // count as its index.
        int grown = Mix().Mix_AllocateChannels(std::min(MaxChannels, now * 2));
        s.slots.resize(static_cast<std::size_t>(grown));
        found = now;
    }
    Slot& slot = s.slots[static_cast<std::size_t>(found)];
    Mix().Mix_HaltChannel(found);
    Mix().Mix_Resume(found);
    slot.claimed = true;
    slot.generation = s.nextGeneration++;
    // May drop the last reference to the former clip, whose destructor then frees its chunk; the
    // channel has already been halted.
    slot.clip = std::move(clip);
    return {found, slot.generation};
}

bool Owns(const Voice& voice) {
    auto& s = State();
    if (!s.open || voice.channel < 0 || voice.channel >= static_cast<int>(s.slots.size()))
        return false;
    const Slot& slot = s.slots[static_cast<std::size_t>(voice.channel)];
    // If channel 3 was handed out as generation 7 and later again as generation 9, the voice
    // holding 7 no longer matches, so its source cannot stop or change the newer sound.
    return slot.claimed && slot.generation == voice.generation;
}

void Release(Voice& voice) {
    if (Owns(voice)) {
        Slot& slot = State().slots[static_cast<std::size_t>(voice.channel)];
        Mix().Mix_HaltChannel(voice.channel);
        slot.claimed = false;
        slot.clip.reset();
    }
    // Emptied even when the channel was lost to another sound, so releasing twice does no harm.
    voice = {};
}

} // namespace Internal::Mixer

// [SECTION] device

AudioDevice::AudioDevice(AudioDeviceOptions options) {
    auto& s = State();
    if (s.open)
        throw std::logic_error("AudioDevice: a sound device is already open; make only one");

    auto silent = [&s](const std::string& why) {
        if (!s.warnedNoDevice)
            Log::Warning("No sound device (" + why + "): the game runs silently");
        s.warnedNoDevice = true;
    };
    try {
        // Called for its exceptions alone, before SDL's audio is started, so a failure here leaves
        // nothing to undo.
        Mix();
    } catch (const std::exception& e) {
        silent(e.what());
        return;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            silent(SDL_GetError());
            return;
        }
        _startedAudio = true;
    }
    if (Mix().Mix_OpenAudio(options.frequency, MIX_DEFAULT_FORMAT, 2, options.chunkSize) != 0) {
        silent(Mix_GetError());
        if (_startedAudio)
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        // Cleared so the destructor does not quit the subsystem a second time.
        _startedAudio = false;
        return;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may differ from what was asked for; ChunkFor must convert to these actual values.
    Mix().Mix_QuerySpec(&frequency, &format, &channels);
    s.frequency = frequency;
    s.format = format;
    s.channels = channels;
    // At least one channel, because Acquire grows by doubling and zero would stay zero.
    int count = Mix().Mix_AllocateChannels(std::max(1, std::min(options.channels, MaxChannels)));
    s.slots.assign(static_cast<std::size_t>(count), Slot{});
    s.open = true;
    _opened = true;
    const char* driver = SDL_GetCurrentAudioDriver();
    Log::Info("Sound device open: " + std::string(driver ? driver : "?") + ", " + std::to_string(frequency) +
              " Hz, " + std::to_string(count) + " channels");
}

AudioDevice::~AudioDevice() {
    auto& s = State();
    if (_opened) {
        Mix().Mix_HaltChannel(-1);
        // Chunks are freed while the mixer is still open. Clearing the slots afterwards may
        // destroy clips, whose ReleaseChunk then finds nothing left to free.
        for (auto& [id, chunk] : s.chunks)
            FreeChunk(chunk);
        s.chunks.clear();
        s.unconvertible.clear();
        // Ends every claim: generations only grow, so no old voice matches again.
        s.slots.clear();
        s.open = false;
        Mix().Mix_CloseAudio();
    }
    if (_startedAudio)
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDevice::IsOpen() {
    return State().open;
}

void AudioDevice::SetMuted(bool muted) {
    // Without an open device the call does nothing, and the request is not remembered for a later
    // one.
    if (State().open)
        Mix().Mix_MasterVolume(muted ? 0 : MIX_MAX_VOLUME);
}

} // namespace Engine
