#pragma once

namespace Gameplay::Game::ECS {

/// The 2D vector of component fields (world units). Kept here because the world model builds
/// on the ECS framework alone; the scene bridge converts to and from the engine's vector.
struct Vector2 {
    float x = 0;
    float y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    constexpr bool operator==(const Vector2&) const = default;
};

} // namespace Gameplay::Game::ECS
