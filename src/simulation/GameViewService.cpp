/*
 * Builds an entity's view in two steps: the container instantiates the named template, then the
 * converters of the new object write their components into the entity. The context argument is not
 * used.
 */
#include "simulation/GameViewService.h"

#include "core/EntityConverter.h"
#include "engine/Prefab.h"
#include "world/GameEntity.h"

namespace Gameplay::Game::Services {

void GameViewService::LoadAsset(ECS::IGameContext&, ECS::GameEntity* entity, const std::string& path) {
    std::shared_ptr<const Engine::Prefab> prefab = Engine::Prefab::Named(path);
    Engine::GameObject& view = _container.Instantiate(*prefab);
    Varnel::Core::Converters::EntityConverter::Convert(view, entity);
}

} // namespace Gameplay::Game::Services
