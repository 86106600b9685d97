#pragma once

#include "world/Vector2.h"

namespace Gameplay::Game::ECS {

/// An entity's rigid body and probe points, as the systems see them. World units.
class IPhysicController {
public:
    virtual ~IPhysicController() = default;
    virtual Vector2 GroundPosition() const = 0;
    virtual Vector2 WallDetectorUp() const = 0;
    virtual Vector2 WallDetectorDown() const = 0;
    /// Linear velocity, world units per second.
    virtual Vector2 Velocity() const = 0;
    virtual void SetVelocity(Vector2 velocity) = 0;
};

} // namespace Gameplay::Game::ECS
