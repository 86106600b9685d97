/*
 * Assembles the clean-up systems, currently the single one that destroys entities flagged Destroy.
 */
#include "world/GameCleanupSystems.h"

#include "world/DestroyDestroyGameSystem.h"

namespace Gameplay::Game::ECS {

GameCleanupSystems::GameCleanupSystems(Contexts& contexts) {
    Add(std::make_shared<DestroyDestroyGameSystem>(contexts));
}

} // namespace Gameplay::Game::ECS
