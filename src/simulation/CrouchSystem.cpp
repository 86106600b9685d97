/*
 * Copies the crouch flag to the animator after it was added or removed. The flag is read at
 * execution, so the animator gets its current state, not the change that triggered the system.
 */
#include "simulation/CrouchSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

CrouchSystem::CrouchSystem(IGameContext& context)
    : ReactiveSystem(context, {Ecs::AddedOrRemoved(GameMatcher::Crouch())}) {}

void CrouchSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities)
        e->animator().Controller->SetBool(IsMoving, e->isCrouch());
}

} // namespace Gameplay::Game::ECS
