#pragma once

#include "simulation/IInputService.h"

namespace Gameplay::Game::Input {

/// The player's intentions from the keyboard: the "Horizontal" axis steers, Space jumps, S
/// crouches, E strengthens while held, Q activates.
class KeyboardInputService final : public IInputService {
public:
    float Movement() override;
    /// Space went down this frame.
    bool IsJumpButtonDown() override;
    /// Q went down this frame.
    bool IsInteractButtonDown() override;
    /// S went down this frame.
    bool IsCrouchButtonDown() override;
    /// S is not held.
    bool IsCrouchButtonUp() override;
    /// E is held (a strengthened run lasts as long as the key is down).
    bool IsStrengthenButtonDown() override;
};

} // namespace Gameplay::Game::Input
