#pragma once

#include "di/Deps.h"
#include "ecs/ReactiveSystem.h"
#include "simulation/IViewService.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Loads the object template named by an entity's Asset as its view, then drops the Asset. An
/// entity that already has a View keeps its Asset untouched; a failed load keeps it too.
class ViewSystem final : public Ecs::ReactiveSystem<GameEntity> {
public:
    using Deps = Di::Deps<IGameContext, Services::IViewService>;
    ViewSystem(IGameContext& context, Services::IViewService& viewService);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasAsset() && !entity->hasView(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    Services::IViewService& _viewService;
    IGameContext& _context;
};

} // namespace Gameplay::Game::ECS
