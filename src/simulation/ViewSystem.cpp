/*
 * Turns each collected Asset into a view by passing its path to the view service.
 */
#include "simulation/ViewSystem.h"

#include "world/GameMatcher.h"

#include <string>

namespace Gameplay::Game::ECS {

ViewSystem::ViewSystem(IGameContext& context, Services::IViewService& viewService)
    : ReactiveSystem(context, {Ecs::Added(GameMatcher::Asset())}), _viewService(viewService),
      _context(context) {}

void ViewSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        // A copy: the converters may replace the component while loading.
        const std::string path = e->asset().Path;
        _viewService.LoadAsset(_context, e, path);
        // Loading may already have removed the Asset, hence the second test. If LoadAsset throws,
        // this is not reached and the Asset stays.
        if (e->hasAsset())
            e->RemoveAsset();
    }
}

} // namespace Gameplay::Game::ECS
