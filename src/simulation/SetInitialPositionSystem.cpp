/*
 * Hands each collected InitialPosition to the view's controller, relying on Filter for both
 * components; an entity still without a view at that point is passed over.
 */
#include "simulation/SetInitialPositionSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

SetInitialPositionSystem::SetInitialPositionSystem(IGameContext& context)
    : ReactiveSystem(context, {Ecs::Added(GameMatcher::InitialPosition())}), _context(context) {}

void SetInitialPositionSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities)
        e->view().Controller->SetPosition(e->initialPosition().Value);
}

} // namespace Gameplay::Game::ECS
