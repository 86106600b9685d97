#pragma once

#include "ecs/ISystem.h"
#include "simulation/IInputService.h"
#include "world/IGameContext.h"

#include "di/Deps.h"

namespace Gameplay::Game::ECS {

/// Writes the frame's intentions into the player entity: crouch, steering (Input, which drives
/// the movement system), facing, and the run and jump speeds of the configuration.
///
/// A crouching player with an obstacle overhead (Wall) stays crouched whatever the controls
/// say. Facing changes only while steering. Needs the GameConfig entity from its first frame
/// with a player (InitGameConfigSystem makes it during initialisation).
class InputSystem final : public Ecs::IInitializeSystem, public Ecs::IExecuteSystem {
public:
    using Deps = Di::Deps<IGameContext, Input::IInputService>;
    InputSystem(IGameContext& context, Input::IInputService& inputService);

    void Initialize() override {}
    void Execute() override;

private:
    IGameContext& _context;
    Input::IInputService& _inputService;
};

} // namespace Gameplay::Game::ECS
