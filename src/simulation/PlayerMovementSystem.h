#pragma once

#include "di/Deps.h"
#include "ecs/ReactiveSystem.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Eases the player's horizontal velocity towards Speed × Input, with the grounded or airborne
/// smoothing time; the vertical velocity is left to the physics. Runs in every frame in which
/// Input was replaced (every frame with a player).
class PlayerMovementSystem final : public Ecs::ReactiveSystem<GameEntity> {
public:
    using Deps = Di::Deps<IGameContext>;
    explicit PlayerMovementSystem(IGameContext& context);

    /// Critically damped ease of `current` towards `target` over about `smoothTime` seconds,
    /// advanced by `deltaTime` seconds; `rate` (units per second) carries the ease between
    /// calls. Never passes the target: when it would, the result is the target and the rate
    /// drops to 0. A zero `deltaTime` (a paused frame) leaves the value where it is and the rate finite.
    /// The camera eases with the same function (Engine::Mathf::SmoothDamp).
    static float Smooth(float current, float target, float& rate, float smoothTime, float deltaTime);

    /// The ease's rate state (tests and diagnostics).
    float velocityXSmoothing() const { return _velocityXSmoothing; }

protected:
    bool Filter(GameEntity* entity) override { return entity->hasInput(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    IGameContext& _context;
    float _velocityXSmoothing = 0;
};

} // namespace Gameplay::Game::ECS
