/*
 * Fills the feature with the direction event system, built on the given contexts.
 */
#include "world/GameEventSystems.h"

#include "world/DirectionEventSystem.h"

namespace Gameplay::Game::ECS {

GameEventSystems::GameEventSystems(Contexts& contexts) {
    Add(std::make_shared<DirectionEventSystem>(contexts));
}

} // namespace Gameplay::Game::ECS
