/*
 * Turns the pressed state of the control pads into the readings of the input service. Construct,
 * called through Inject, fills the type-to-pad map from the content references and then switches
 * off the pads the level lists. The readings use the pad fields directly, not the map, and only
 * the interact reading keeps state between calls.
 */
#include "simulation/CockroachInput.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "level/CockroachButton.h"

#include <string>

namespace Gameplay::Game::Input {

using View::CockroachButton;

void CockroachInput::Inject(Di::DiContainer& container) {
    container.Invoke(*this, &CockroachInput::Construct);
}

void CockroachInput::Construct(const LevelData* levelData) {
    // Filled before the level check, so Button() also works without level data. A pad missing from
    // the content is stored as null, which Button() returns just as it does for a type not in the
    // map.
    _map = {{ButtonType::Left, _left},
            {ButtonType::Right, _right},
            {ButtonType::Jump, _space},
            {ButtonType::Activate, _interact},
            {ButtonType::Crouch, _crouch}};
    if (levelData == nullptr)
        return;
    for (ButtonType type : levelData->disabledButtons) {
        CockroachButton* button = Button(type);
        if (button != nullptr)
            button->Disable();
        else
            Engine::Log::Error("CockroachInput on '" + gameObject().Name() + "': level '" + levelData->name +
                               "' disables the " + std::string(ToString(type)) +
                               " pad, but the input has no such pad");
    }
}

CockroachButton* CockroachInput::Button(ButtonType type) const {
    auto it = _map.find(type);
    return it != _map.end() ? it->second : nullptr;
}

bool CockroachInput::Pressed(const CockroachButton* button) {
    return button != nullptr && button->IsClicked();
}

float CockroachInput::Movement() {
    return (Pressed(_left) ? -1.0f : 0.0f) + (Pressed(_right) ? 1.0f : 0.0f);
}

bool CockroachInput::IsJumpButtonDown() {
    return Pressed(_space);
}

bool CockroachInput::IsInteractButtonDown() {
    // The flag remembers that this press was already reported. With the pad held for reads 1 to 3,
    // released at 4 and held again at 5, the results are true, false, false, false, true.
    if (!Pressed(_interact)) {
        _isInteractWasClicked = false;
        return false;
    }
    if (!_isInteractWasClicked) {
        _isInteractWasClicked = true;
        return true;
    }
    return false;
}

bool CockroachInput::IsCrouchButtonDown() {
    return Pressed(_crouch);
}

bool CockroachInput::IsCrouchButtonUp() {
    return !Pressed(_crouch);
}

bool CockroachInput::IsStrengthenButtonDown() {
    return Pressed(_strengthen);
}

ROACH_REGISTER_COMPONENT(CockroachInput, [](CockroachInput& c, Engine::FieldReader& r) {
    r.ComponentRef("left", c._left);
    r.ComponentRef("right", c._right);
    r.ComponentRef("space", c._space);
    r.ComponentRef("interact", c._interact);
    r.ComponentRef("crouch", c._crouch);
    r.ComponentRef("strengthen", c._strengthen);
});

} // namespace Gameplay::Game::Input
