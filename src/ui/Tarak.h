#pragma once

#include "di/DiContainer.h"
#include "di/MonoMemoryPool.h"
#include "engine/Component.h"
#include "engine/LaunchOptions.h"
#include "engine/Math.h"
#include "services/Timer.h"

#include <random>

namespace Gameplay::Start {

/// A start-screen cockroach: runs straight along its own up axis for 2 seconds of its
/// timer, then goes back to its pool.
class Tarak : public Engine::Component {
public:
    /// Seconds a spawned cockroach runs before it goes back to the pool.
    static constexpr float LifeSeconds = 2;
    /// Cockroaches the pool makes up front: one burst's worth.
    static constexpr int PoolSize = 30;

    /// Spawned with a rotation (degrees about z) and a world position; speed and size
    /// are drawn at random at every spawn.
    class Pool : public Di::MonoMemoryPool<Tarak, float, Engine::Vector2> {
    public:
        using Deps = Di::Deps<Di::Optional<Engine::LaunchOptions>>;
        explicit Pool(const Engine::LaunchOptions* options = nullptr);

    protected:
        void Reinitialize(float rotation, Engine::Vector2 position, Tarak& tarak) override;
        void OnDespawned(Tarak& tarak) override;

    private:
        std::mt19937 _random;
    };

    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &Tarak::Construct); }
    void Construct(Pool& pool) { _pool = &pool; }

    bool IsMoving() const { return _move; }
    float RemainingSeconds() const { return _timer.RemainingSeconds; }
    void OnTimerEnd();

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    /// World units per second; replaced at every spawn.
    float speed = 10;

private:
    bool _move = true;
    Pool* _pool = nullptr;
    Common::Timer _timer{0};
    Common::Timer::Event::Id _timerListener = 0;
};

} // namespace Gameplay::Start
