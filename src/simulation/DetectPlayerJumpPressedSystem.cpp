#include "simulation/DetectPlayerJumpPressedSystem.h"

#include "engine/Time.h"

namespace Gameplay::Game::ECS {

DetectPlayerJumpPressedSystem::DetectPlayerJumpPressedSystem(IGameContext& context,
                                                             Input::IInputService& inputService)
    : _context(context), _inputService(inputService) {}

void DetectPlayerJumpPressedSystem::Execute() {
    GameEntity* player = _context.playerEntity();
    if (player == nullptr || player->isCrouch())
        return;
    if (player->hasGround())
        _groundBufferCount = _groundBufferMax;
    _groundBufferCount -= Engine::Time::DeltaTime();
    if (_inputService.IsJumpButtonDown() && _groundBufferCount > 0) {
        _groundBufferCount = 0;
        // A signal still waiting (a player the jump system cannot launch: no Physic or
        // JumpSpeed) already stands for this request.
        if (!player->hasJumpSignal())
            player->AddJumpSignal(0);
    }
}

} // namespace Gameplay::Game::ECS
