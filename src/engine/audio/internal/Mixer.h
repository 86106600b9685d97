#pragma once

#include <cstdint>
#include <memory>

struct Mix_Chunk;

namespace Engine {
class AudioClip;
}

// The mixer's channels and the clips' converted samples, shared by AudioDevice,
// AudioClip and AudioSource. Main thread only.
namespace Engine::Internal::Mixer {

/// A claim on one mixing channel. A channel's claim ends when its owner releases it,
/// or when its sound has ended and another sound needs a channel; the generation
/// tells an old claim from the current one.
struct Voice {
    int channel = -1;
    std::uint64_t generation = 0;
};

bool IsOpen();

/// The clip's samples in the device's format, made on first use; null while no
/// device is open or when the samples cannot be converted (logged once per clip).
Mix_Chunk* ChunkFor(const AudioClip& clip);
/// Halts and frees the clip's samples (the clip is going away).
void ReleaseChunk(std::uint64_t clipId);

/// A free channel, kept busy with `clip` alive until the claim ends. Channel -1
/// when none can be had (logged once).
Voice Acquire(std::shared_ptr<const AudioClip> clip);
/// The claim is still this voice's.
bool Owns(const Voice& voice);
/// Halts the channel if the claim is still held, and frees it.
void Release(Voice& voice);

} // namespace Engine::Internal::Mixer
