#include "world/DestroyDestroyGameSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

DestroyDestroyGameSystem::DestroyDestroyGameSystem(Contexts& contexts)
    : _group(contexts.game().GetGroup(GameMatcher::Destroy())) {}

void DestroyDestroyGameSystem::Cleanup() {
    // Destroying changes the group, so walk a copy.
    _group.GetEntities(_buffer);
    for (GameEntity* e : _buffer)
        e->Destroy();
}

} // namespace Gameplay::Game::ECS
