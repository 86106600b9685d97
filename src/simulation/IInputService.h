#pragma once

namespace Gameplay::Game::Input {

/// The player's intentions, read by the simulation once per frame. Implementations decide how
/// a control maps to these readings (pads held by the crew, or keys).
class IInputService {
public:
    virtual ~IInputService() = default;
    /// Horizontal steering: -1 (left) to 1 (right).
    virtual float Movement() = 0;
    /// A jump is requested.
    virtual bool IsJumpButtonDown() = 0;
    /// The activate control was pressed. May change state when read: keep one reader.
    virtual bool IsInteractButtonDown() = 0;
    /// Crouching is requested.
    virtual bool IsCrouchButtonDown() = 0;
    /// The crouch control is not held.
    virtual bool IsCrouchButtonUp() = 0;
    /// The strengthened run and jump are requested.
    virtual bool IsStrengthenButtonDown() = 0;
};

} // namespace Gameplay::Game::Input
