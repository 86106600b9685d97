#pragma once

#include "engine/SharedLibrary.h"

#include <SDL_mixer.h>

namespace Engine::Internal::Mixer {

// What the game uses of the mixer library.
#define ROACH_MIXER_FUNCTIONS(X)                                                                             \
    X(Mix_OpenAudio)                                                                                         \
    X(Mix_CloseAudio)                                                                                        \
    X(Mix_QuerySpec)                                                                                         \
    X(Mix_AllocateChannels)                                                                                  \
    X(Mix_MasterVolume)                                                                                      \
    X(Mix_QuickLoad_RAW)                                                                                     \
    X(Mix_FreeChunk)                                                                                         \
    X(Mix_PlayChannel)                                                                                       \
    X(Mix_Playing)                                                                                           \
    X(Mix_HaltChannel)                                                                                       \
    X(Mix_ExpireChannel)                                                                                     \
    X(Mix_Pause)                                                                                             \
    X(Mix_Resume)                                                                                            \
    X(Mix_Volume)

ROACH_LIBRARY_TABLE(Library, "libSDL2_mixer-2.0.so.0", "the sound mixer library", ROACH_MIXER_FUNCTIONS)

/// The mixer library, loaded by the first AudioDevice that opens (headless runs never
/// load it, nor the decoders it pulls in). Throws std::runtime_error when it cannot be.
/// Only while a device is open may anything else call it.
inline const Library& Mix() {
    return LoadedLibrary<Library>();
}

} // namespace Engine::Internal::Mixer
