#pragma once

#include "di/MonoMemoryPool.h"
#include "engine/Math.h"
#include "level/Damagable.h"
#include "services/Timer.h"

namespace Engine {
class SpriteRenderer;
}

namespace Gameplay::Game::View {

/// A thrown knife: flies straight in its own frame (a knife template turned by 90° flies
/// across its direction), kills on touch, and goes back to its pool when its lifetime
/// runs out.
class KnifeView : public Damagable {
public:
    /// Knives out of the prefab "Knife", reused: spawning one once the pool is warm
    /// makes no object and touches no heap. A knife waiting in the pool is parked rather
    /// than deactivated: it stays in the physics world far out of the level, hidden and
    /// harmless, so a throw does not rebuild its body and collider.
    class Pool : public Di::MonoMemoryPool<KnifeView, Engine::Vector2, Engine::Vector2, float, float> {
    public:
        /// A thrower that may have `knives` in flight at once: the pool is filled for every
        /// thrower's share while the level is built, not by throws in play.
        void Expect(std::size_t knives) {
            _expected += knives;
            Resize(_expected);
        }

    protected:
        void Reinitialize(Engine::Vector2 initPos, Engine::Vector2 direction, float speed, float lifetime,
                          KnifeView& item) override {
            item.SetUp(initPos, direction, speed, lifetime);
        }
        void OnCreated(KnifeView& item) override { item.Park(); }
        void OnSpawned(KnifeView& item) override { item.Unpark(); }
        void OnDespawned(KnifeView& item) override { item.Park(); }

    private:
        std::size_t _expected = 0;
    };

    /// Where waiting knives are kept (world units): below any level.
    static constexpr Engine::Vector2 ParkingPlace{0, -100000};

    void Inject(Di::DiContainer& c) override;
    /// The pool is optional: a knife laid out by hand just disappears when its time is up.
    void Construct(Pool* pool);

    /// Places the knife at initPos, flying along `direction` (normalised here; a zero
    /// direction leaves it in place) at `speed` world units per second for `lifeTime`
    /// seconds of scaled time.
    void SetUp(Engine::Vector2 initPos, Engine::Vector2 direction, float speed, float lifeTime);
    /// Back to the pool (parked).
    void Unspawn();
    /// Out of play: hidden, still, harmless, far below the level. Unpark brings it back
    /// (SetUp then places it).
    void Park();
    void Unpark();
    bool InFlight() const { return _inFlight; }

    void Update() override;
    void OnDestroy() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    Engine::Vector2 Direction() const { return _direction; }
    float Speed() const { return _speed; }
    float RemainingLife() const { return _timer.RemainingSeconds; }

    // Content.
    /// Turned to face backwards for knives thrown towards the knife's local left, so a
    /// knife always flies tip first (optional).
    Engine::SpriteRenderer* _art = nullptr;

private:
    /// The flight's turn (world degrees) and its cosine and sine.
    float _turnDegrees = 0, _turnCos = 1, _turnSin = 0;
    Engine::Vector2 _direction{};
    float _speed = 0;
    Pool* _pool = nullptr;
    Common::Timer _timer{0};
    Common::Timer::Event::Id _unspawn = 0;
    bool _inFlight = true;
};

} // namespace Gameplay::Game::View
