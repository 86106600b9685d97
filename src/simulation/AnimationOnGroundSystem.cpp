/*
 * Copies ground contact and vertical velocity to the animator of each entity with Physic and
 * Animator. Ground is not part of the group's condition, so airborne entities are visited too and
 * get false.
 */
#include "simulation/AnimationOnGroundSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

AnimationOnGroundSystem::AnimationOnGroundSystem(IGameContext& context)
    : _movables(context.GetGroup(GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::Animator()}))) {}

void AnimationOnGroundSystem::Execute() {
    for (GameEntity* e : _movables) {
        IAnimatorController* animator = e->animator().Controller;
        animator->SetBool(IsOnGround, e->hasGround());
        animator->SetFloat(VerticalVelocity, e->physic().Controller->Velocity().y);
    }
}

} // namespace Gameplay::Game::ECS
