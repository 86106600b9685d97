#pragma once

#include "engine/GameObject.h"
#include "engine/Time.h"
#include "level/Damagable.h"

namespace Engine {
class AudioSource;
}

namespace Gameplay::Game::View {

class Saw;

/// A saw blade: spins about its own centre and kills on touch. Its looping sound is the
/// audio source the level starts playing; with sound off it is stopped when created.
class SawObject : public Damagable {
public:
    void Awake() override;
    void Start() override { _began = true; }
    void Update() override { Turn(); }
    void OnDestroy() override;

    /// One frame's turn about its centre.
    void Turn();
    /// Degrees of that turn (counter-clockwise).
    float TurnStep() const { return -(_sawSpeed * Engine::Time::DeltaTime()); }
    /// A Saw swinging this blade turns it from its own Update, in place of this one's (one
    /// visit of the blade a frame instead of two); null hands the turning back.
    void DriveFrom(Saw* saw);
    /// Awoken: from here on it tells its driver when it goes.
    bool Awoken() const { return _awoken; }
    /// Whether this blade's own Update would run now.
    bool Runs() const {
        return _began && !IsDestroyPending() && Enabled() && gameObject().ActiveInHierarchy();
    }

    // Content.
    /// Degrees per second of the blade's own spin (clockwise when positive).
    float _sawSpeed = 30;
    Engine::AudioSource* _audioSource = nullptr;

private:
    Saw* _driver = nullptr;
    bool _began = false;
    bool _awoken = false; ///< only an awoken blade hears of its end (OnDestroy)
};

} // namespace Gameplay::Game::View
