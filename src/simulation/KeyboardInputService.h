#pragma once

#include "simulation/IInputService.h"

namespace Gameplay::Game::Input {

/// The player's intentions from the keyboard: the "Horizontal" axis (arrows or A/D) steers,
/// Space, Up or W jump, S or Down crouch, E strengthens while held, Q activates.
class KeyboardInputService final : public IInputService {
public:
    /// The controls, each held by any of its keys.
    enum class Control { Left, Right, Jump, Crouch, Activate, Strengthen };
    /// One of the control's keys is held.
    static bool Held(Control control);
    /// One of the control's keys went down this frame.
    static bool WentDown(Control control);

    float Movement() override;
    /// A jump key went down this frame.
    bool IsJumpButtonDown() override;
    /// Q went down this frame.
    bool IsInteractButtonDown() override;
    /// A crouch key went down this frame.
    bool IsCrouchButtonDown() override;
    /// No crouch key is held.
    bool IsCrouchButtonUp() override;
    /// E is held (a strengthened run lasts as long as the key is down).
    bool IsStrengthenButtonDown() override;
};

} // namespace Gameplay::Game::Input
