#pragma once

namespace Gameplay::Game::ECS {
class GameEntity;
}

namespace Gameplay::Game::View {

/// How level objects recognise the player's scene object: the component on it that
/// stands for the player entity (the player's view implements it).
class IPlayerView {
public:
    virtual ~IPlayerView() = default;
    /// The player entity; null before the object has been converted.
    virtual ECS::GameEntity* Entity() const = 0;
};

} // namespace Gameplay::Game::View
