#pragma once

#include "di/Deps.h"
#include "ecs/ReactiveSystem.h"
#include "engine/anim/Animator.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Tells the animator whether the player crouches, in the frame the pose changes.
class CrouchSystem final : public Ecs::ReactiveSystem<GameEntity> {
public:
    /// Animator parameter "crouch".
    static constexpr int IsMoving = Engine::Animator::StringToHash("crouch");

    using Deps = Di::Deps<IGameContext>;
    explicit CrouchSystem(IGameContext& context);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasAnimator(); }
    void Execute(std::vector<GameEntity*>& entities) override;
};

} // namespace Gameplay::Game::ECS
