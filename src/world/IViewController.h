#pragma once

#include "world/Vector2.h"

namespace Gameplay::Game::ECS {

/// An entity's scene object, as the systems see it.
class IViewController {
public:
    virtual ~IViewController() = default;
    /// World position (x, y).
    virtual Vector2 Position() const = 0;
    /// Sets the world position to (x, y, 0).
    virtual void SetPosition(Vector2 position) = 0;
    /// Hides the object (it is deactivated, not destroyed).
    virtual void Destroy() = 0;
};

} // namespace Gameplay::Game::ECS
