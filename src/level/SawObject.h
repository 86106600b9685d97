#pragma once

#include "level/Damagable.h"

namespace Engine {
class AudioSource;
}

namespace Gameplay::Game::View {

/// A saw blade: spins about its own centre and kills on touch. Its looping sound is the
/// audio source the level starts playing; with sound off it is stopped when created.
class SawObject : public Damagable {
public:
    void Awake() override;
    void Update() override;

    // Content.
    /// Degrees per second of the blade's own spin (clockwise when positive).
    float _sawSpeed = 30;
    Engine::AudioSource* _audioSource = nullptr;
};

} // namespace Gameplay::Game::View
