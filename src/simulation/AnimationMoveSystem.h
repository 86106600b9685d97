#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "engine/anim/Animator.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Feeds the animator's "speed" with the steering magnitude |Input| (not the measured
/// velocity: running against a wall still animates running).
class AnimationMoveSystem final : public Ecs::IExecuteSystem {
public:
    /// Animator parameter "speed".
    static constexpr int IsMoving = Engine::Animator::StringToHash("speed");

    using Deps = Di::Deps<IGameContext>;
    explicit AnimationMoveSystem(IGameContext& context);

    void Execute() override;

private:
    Ecs::Group<GameEntity>& _movables;
};

} // namespace Gameplay::Game::ECS
