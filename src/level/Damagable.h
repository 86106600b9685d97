#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "services/SoundEffect.h"
#include "services/WeaponType.h"

#include <cstdint>

namespace Di {
class SignalBus;
}
namespace Engine {
class FieldReader;
}
namespace Gameplay::Common {
class SoundService;
}

namespace Gameplay::Game::View {

/// A hazard: the hero touching its trigger ends the run. Every hazard of a scene shares
/// one end-of-run flag, so the first kill fires the one DeathSignal of the run and every
/// later lethal contact (another hazard in the same physics step, or the same one again)
/// is harmless until the scene is loaded again.
///
/// The flag belongs to the scene rather than to the process: hazards made in the middle
/// of a run (a knife pool growing after the kill) must not re-arm it.
class Damagable : public Engine::Component {
public:
    /// Death sound volumes: the oven's roar is much louder than the other clips.
    static constexpr float OvenDeathVolume = 0.04f;
    static constexpr float DeathVolume = 0.3f;

    /// Takes the sound service (optional: a scene without one kills silently), the level
    /// number (bound under LevelNumberId; 0 without one) and the scene's signal bus.
    void Inject(Di::DiContainer& c) override;
    void Construct(Common::SoundService* soundService, std::int32_t level);

    /// The kill rule; hazards that are lethal only some of the time override it and call
    /// Kill while they are dangerous.
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    /// True once a hazard of this scene has killed the hero.
    bool EndGame() const;

    Game::WeaponType WeaponType() const { return _weaponType; }
    std::int32_t WeaponId() const { return _weaponId; }

    // Content.
    Common::SoundEffect _deathSoundEffect = Common::SoundEffect::Death;
    Game::WeaponType _weaponType = Game::WeaponType::Knife;
    std::int32_t _weaponId = 0;

    /// Reads deathSoundEffect, weaponType and weaponId: the shared part of every hazard's
    /// fields.
    static void ReadFields(Damagable& d, Engine::FieldReader& r);

protected:
    /// Kills the hero if `other` is the hero's and no hazard of this scene has killed yet.
    void Kill(Engine::Collider2D& other);
    Common::SoundService* SoundService() const { return _soundService; }

private:
    Common::SoundService* _soundService = nullptr;
    Di::SignalBus* _signalBus = nullptr;
    std::int32_t _level = 0;
};

} // namespace Gameplay::Game::View
