/*
 * Passes each steered entity's input magnitude to its animator, so inputs of -1 and 1 both give a
 * speed of 1; entities lacking Physic, Animator or Input are not visited.
 */
#include "simulation/AnimationMoveSystem.h"

#include "world/GameMatcher.h"

#include <cmath>

namespace Gameplay::Game::ECS {

AnimationMoveSystem::AnimationMoveSystem(IGameContext& context)
    : _movables(context.GetGroup(
          GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::Animator(), GameMatcher::Input()}))) {}

void AnimationMoveSystem::Execute() {
    for (GameEntity* e : _movables)
        e->animator().Controller->SetFloat(IsMoving, std::fabs(e->input().Value));
}

} // namespace Gameplay::Game::ECS
