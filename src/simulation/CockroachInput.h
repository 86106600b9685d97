#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "level/ButtonType.h"
#include "level/LevelData.h"
#include "simulation/IInputService.h"

#include <map>

namespace Gameplay::Game::View {
class CockroachButton;
}

namespace Gameplay::Game::Input {

/// The player's intentions from the level's control pads, which the crew holds down by
/// standing on them. A missing pad reads as released. The level's data switches pads off; the
/// strengthen pad cannot be switched off.
class CockroachInput final : public Engine::Component, public IInputService {
public:
    void Inject(Di::DiContainer& container) override;
    /// Disables the pads that `levelData` lists (none without level data, as in a sandbox).
    void Construct(const LevelData* levelData);

    /// -1 with left held, 1 with right held, 0 with both or neither.
    float Movement() override;
    /// Held: true in every frame the jump pad is pressed.
    bool IsJumpButtonDown() override;
    /// True once per press, for the first read while the pad is held, however late; a read
    /// while released re-arms it. Reading changes state: keep one reader.
    bool IsInteractButtonDown() override;
    bool IsCrouchButtonDown() override;
    bool IsCrouchButtonUp() override;
    bool IsStrengthenButtonDown() override;

    /// The pad for a button type, or nullptr (never for strengthen, which has no type).
    View::CockroachButton* Button(ButtonType type) const;

    // Content.
    View::CockroachButton* _left = nullptr;
    View::CockroachButton* _right = nullptr;
    View::CockroachButton* _space = nullptr;
    View::CockroachButton* _interact = nullptr;
    View::CockroachButton* _crouch = nullptr;
    View::CockroachButton* _strengthen = nullptr;

private:
    static bool Pressed(const View::CockroachButton* button);

    std::map<ButtonType, View::CockroachButton*> _map;
    bool _isInteractWasClicked = false;
};

} // namespace Gameplay::Game::Input
