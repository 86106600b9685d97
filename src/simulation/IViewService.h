#pragma once

#include <string>

namespace Gameplay::Game::ECS {
class GameEntity;
class IGameContext;
} // namespace Gameplay::Game::ECS

namespace Gameplay::Game::Services {

/// Gives an entity a view made from an object template.
class IViewService {
public:
    virtual ~IViewService() = default;
    /// Makes the object template `path` in the scene and lets its converters fill `entity`
    /// (a view among them). Throws when there is no such template.
    virtual void LoadAsset(ECS::IGameContext& context, ECS::GameEntity* entity, const std::string& path) = 0;
};

} // namespace Gameplay::Game::Services
