#pragma once

#include "world/Vector2.h"

namespace Gameplay::Game::ECS {

class GameEntity;

/// Told when an entity's Direction is added or replaced (once per change, in the frame's event
/// step). The listener may add or remove listeners, itself included, while being told.
class IDirectionListener {
public:
    virtual ~IDirectionListener() = default;
    virtual void OnDirection(GameEntity* entity, Vector2 value) = 0;
};

} // namespace Gameplay::Game::ECS
