#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "engine/anim/Animator.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Feeds the animator's "isOnGround" (whether Ground is present: the previous frame's probe, as
/// this runs before the probes) and "verticalVelocity".
class AnimationOnGroundSystem final : public Ecs::IExecuteSystem {
public:
    static constexpr int IsOnGround = Engine::Animator::StringToHash("isOnGround");
    static constexpr int VerticalVelocity = Engine::Animator::StringToHash("verticalVelocity");

    using Deps = Di::Deps<IGameContext>;
    explicit AnimationOnGroundSystem(IGameContext& context);

    void Execute() override;

private:
    Ecs::Group<GameEntity>& _movables;
};

} // namespace Gameplay::Game::ECS
