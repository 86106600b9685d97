/*
 * Reads the controls and writes the result onto the player entity: the crouch flag first, then
 * steering and facing, then the speeds taken from GameConfig. Without a player it returns before
 * reading any control.
 */
#include "simulation/InputSystem.h"

#include <stdexcept>

namespace Gameplay::Game::ECS {

InputSystem::InputSystem(IGameContext& context, Input::IInputService& inputService)
    : _context(context), _inputService(inputService) {}

void InputSystem::Execute() {
    GameEntity* player = _context.playerEntity();
    if (player == nullptr)
        return;

    const bool down = _inputService.IsCrouchButtonDown();
    const bool up = _inputService.IsCrouchButtonUp();
    // Tested first, so the release branch below cannot be reached under an obstacle. Wall dates
    // from the previous frame, since the head probes run later in the frame.
    if (player->isCrouch() && player->hasWall())
        player->isCrouch(true); // no room to stand up
    else if (down && !player->isCrouch())
        player->isCrouch(true);
    else if (up && player->isCrouch())
        player->isCrouch(false);

    const float movement = _inputService.Movement();
    // Written at zero too, so letting go clears the earlier steering, while Direction keeps the
    // last side.
    player->ReplaceInput(movement);
    if (movement > 0)
        player->ReplaceDirection(Vector2(1, 0));
    else if (movement < 0)
        player->ReplaceDirection(Vector2(-1, 0));

    const bool strengthened = _inputService.IsStrengthenButtonDown();
    GameEntity* configEntity = _context.gameConfigEntity();
    if (configEntity == nullptr)
        throw std::logic_error(
            "InputSystem: the game context has no GameConfig entity; register "
            "InitGameConfigSystem in the common group so it is made before the first frame");
    const GameConfigComponent& config = configEntity->gameConfig();
    // Chosen anew in each frame: the values from InitGameConfigSystem give run 10 and jump 14
    // while held, and 5 and 8 once released.
    if (strengthened) {
        player->ReplaceSpeed(config.PlayerSpeedStrengthen);
        player->ReplaceJumpSpeed(config.JumpSpeedStrengthen);
    } else {
        player->ReplaceSpeed(config.PlayerSpeed);
        player->ReplaceJumpSpeed(config.JumpSpeed);
    }
}

} // namespace Gameplay::Game::ECS
