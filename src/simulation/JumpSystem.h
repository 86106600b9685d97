#pragma once

#include "di/Deps.h"
#include "ecs/ReactiveSystem.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Launches a requested jump: the velocity becomes (0, JumpSpeed) and the signal is consumed in
/// the same frame. Runs after the movement system, so the jump frame ends with no horizontal
/// speed; the movement system eases it back from the next frame.
class JumpSystem final : public Ecs::ReactiveSystem<GameEntity> {
public:
    using Deps = Di::Deps<IGameContext>;
    explicit JumpSystem(IGameContext& context);

protected:
    bool Filter(GameEntity* entity) override {
        return entity->hasJumpSignal() && entity->hasJumpSpeed() && entity->hasPhysic();
    }
    void Execute(std::vector<GameEntity*>& entities) override;
};

} // namespace Gameplay::Game::ECS
