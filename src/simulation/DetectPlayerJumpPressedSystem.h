#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "simulation/IInputService.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Turns a jump request into a JumpSignal while the ground grace period is open: a jump counts
/// as long as the scaled frame times summed from the last frame on the ground up to and
/// including this one stay below GroundBufferMax, and only once per grace period unless the
/// ground is touched again. While the player crouches, requests are ignored and the period is
/// frozen (neither refilled nor drained).
class DetectPlayerJumpPressedSystem final : public Ecs::IExecuteSystem {
public:
    /// Seconds of grace after leaving the ground.
    static constexpr float GroundBufferMax = 0.2f;

    using Deps = Di::Deps<IGameContext, Input::IInputService>;
    DetectPlayerJumpPressedSystem(IGameContext& context, Input::IInputService& inputService);

    void Execute() override;

private:
    IGameContext& _context;
    Input::IInputService& _inputService;
    float _groundBufferCount = 0; // seconds of grace left
    float _groundBufferMax = GroundBufferMax;
};

} // namespace Gameplay::Game::ECS
