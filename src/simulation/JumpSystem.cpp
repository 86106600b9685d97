/*
 * Sets the launch velocity of each entity with a new JumpSignal, then removes the signal, so that
 * DetectPlayerJumpPressedSystem can add the next one.
 */
#include "simulation/JumpSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

JumpSystem::JumpSystem(IGameContext& context)
    : ReactiveSystem(context, {Ecs::Added(GameMatcher::JumpSignal())}) {}

void JumpSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        e->physic().Controller->SetVelocity(Vector2(0, e->jumpSpeed().Value));
        e->RemoveJumpSignal();
    }
}

} // namespace Gameplay::Game::ECS
