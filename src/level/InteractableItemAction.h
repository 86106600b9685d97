#pragma once

#include "engine/Component.h"

namespace Gameplay::Game::View {

/// Something a lever drives: Do when the lever is switched on, Undo when it is switched
/// off (doors, colour changes, moving platforms).
class InteractableItemAction : public Engine::Component {
public:
    virtual void Do() = 0;
    virtual void Undo() = 0;
};

} // namespace Gameplay::Game::View
