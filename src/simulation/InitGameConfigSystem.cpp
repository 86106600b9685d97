/*
 * Creates the entity that carries the normal and strengthened speeds, from which InputSystem sets
 * the player's speeds.
 */
#include "simulation/InitGameConfigSystem.h"

namespace Gameplay::Game::ECS {

void InitGameConfigSystem::Initialize() {
    _context.CreateEntity()->AddGameConfig(PlayerSpeed, PlayerSpeedStrengthen, JumpSpeed,
                                           JumpSpeedStrengthen);
}

} // namespace Gameplay::Game::ECS
