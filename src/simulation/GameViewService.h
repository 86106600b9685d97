#pragma once

#include "di/DiContainer.h"
#include "simulation/IViewService.h"

namespace Gameplay::Game::Services {

/// Views from the game's object templates (content/prefabs/<path>.json), made through the scene's
/// container so that they and their children receive their dependencies.
class GameViewService final : public IViewService {
public:
    using Deps = Di::Deps<Di::DiContainer>;
    explicit GameViewService(Di::DiContainer& container) : _container(container) {}

    /// Throws Engine::ContentError naming the file when the template is missing or unusable.
    void LoadAsset(ECS::IGameContext& context, ECS::GameEntity* entity, const std::string& path) override;

private:
    Di::DiContainer& _container;
};

} // namespace Gameplay::Game::Services
