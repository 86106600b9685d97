/*
 * Destroys the context's entities from a copied list, then removes its event handlers, which are
 * therefore still attached during the destruction.
 */
#include "simulation/CleanupSystem.h"

namespace Gameplay::Game::ECS {

void CleanupSystem::TearDown() {
    _context.GetEntities(_buffer);
    for (GameEntity* e : _buffer)
        e->Destroy();
    _context.RemoveAllEventHandlers();
}

} // namespace Gameplay::Game::ECS
