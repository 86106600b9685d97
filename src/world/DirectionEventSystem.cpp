/*
 * Reacts to added Direction components and passes each entity's current value to its listeners,
 * entity by entity.
 */
#include "world/DirectionEventSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

DirectionEventSystem::DirectionEventSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), {Ecs::Added(GameMatcher::Direction())}) {}

// Execute reads both components without checking, so entities lacking either one must be dropped
// here.
bool DirectionEventSystem::Filter(GameEntity* entity) {
    return entity->hasDirection() && entity->hasDirectionListener();
}

void DirectionEventSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        // Read before any listener runs: a listener may replace the direction.
        const Vector2 direction = e->direction().Value;
        // One buffer serves all entities, keeping its capacity between them.
        _listenerBuffer.assign(e->directionListener().value.begin(), e->directionListener().value.end());
        for (IDirectionListener* listener : _listenerBuffer)
            listener->OnDirection(e, direction);
    }
}

} // namespace Gameplay::Game::ECS
