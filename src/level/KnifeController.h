#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "level/KnifeView.h"
#include "services/Timer.h"

#include <memory>

namespace Engine {
class AudioClip;
class AudioSource;
} // namespace Engine
namespace Gameplay::Common {
class SoundService;
}

namespace Gameplay::Game::View {

/// A knife thrower: the first knife leaves `_firstKnifeDelay` seconds after the thrower
/// is made, each further one `_spawnTime` seconds after the one before (counted from the
/// frame that threw it: the overshoot of a frame is not carried over), for as long as the
/// thrower exists. Knives come from the pool KnifeInstaller binds.
class KnifeController : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Construct(KnifeView::Pool& pool);

    /// Throws one knife from the thrower's position (the timer's end handler).
    void Spawn();

    /// Asks the pool for as many knives as this thrower can have in flight.
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    /// Knives of this thrower that can be in flight at once.
    std::size_t KnivesInFlight() const;

    /// Knives thrown so far.
    int Thrown() const { return _thrown; }

    // Content.
    /// Seconds between knives after the first; above 0 (a file cannot ask for a knife a frame).
    float _spawnTime = 2;
    /// Direction of flight in the knife's frame; need not be normalised, never (0, 0).
    Engine::Vector2 _direction{1, 0};
    /// World units per second.
    float _speed = 6;
    /// Seconds a knife flies.
    float _lifetime = 2;
    float _firstKnifeDelay = 0.5f;
    /// The throw sound (optional), silent while sound is off.
    Engine::AudioSource* _audioSource = nullptr;
    std::shared_ptr<const Engine::AudioClip> _throwClip;

private:
    KnifeView::Pool* _pool = nullptr;
    Common::SoundService* _soundService = nullptr;
    std::unique_ptr<Common::Timer> _timer;
    Common::Timer::Event::Id _spawn = 0;
    int _thrown = 0;
};

} // namespace Gameplay::Game::View
