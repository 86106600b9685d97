#pragma once

#include "engine/Math.h"

namespace Gameplay::Game::View {

/// An axis-aligned box, world units.
struct Bounds2D {
    Engine::Vector2 min;
    Engine::Vector2 max;
    Engine::Vector2 Centre() const { return (min + max) * 0.5f; }
    Engine::Vector2 Extents() const { return (max - min) * 0.5f; }
};

/// The box the camera aims at: it stands on the target's lowest point when made and is
/// pushed along only by the target pressing against its edges. Its size never changes.
struct FocusArea {
    Engine::Vector2 centre;
    /// Shift applied by the last update.
    Engine::Vector2 velocity;
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;

    FocusArea() = default;
    FocusArea(const Bounds2D& targetBounds, Engine::Vector2 size);
    /// Pushes the box so it holds the target on every axis where the target sticks out
    /// (the low side is tested first: one shift per axis at most).
    void Update(const Bounds2D& targetBounds);
};

} // namespace Gameplay::Game::View
