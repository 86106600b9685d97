/*
 * Injection is what places the level: Construct takes the bound LevelData, fetches its template
 * through a cache shared by all spawners, and instantiates it with the scene's container. Later
 * scenes that use the same template skip the file read.
 */
#include "scenes/LevelSpawner.h"

#include "di/DiContainer.h"
#include "engine/ComponentRegistry.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Prefab.h"
#include "level/LevelData.h"

#include <map>

namespace Gameplay::Game::View {

namespace {

std::map<std::string, std::shared_ptr<const Engine::Prefab>>& Cache() {
    static std::map<std::string, std::shared_ptr<const Engine::Prefab>> cache;
    return cache;
}

} // namespace

std::filesystem::path LevelSpawner::TemplatePath(const std::string& templateName) {
    return Engine::Paths::ContentDir() / "levels" / (templateName + ".json");
}

std::shared_ptr<const Engine::Prefab> LevelSpawner::LoadTemplate(const std::string& templateName) {
    auto& cache = Cache();
    // The key is the template name, so a file edited during the run is not read again until the
    // cache is cleared. A load that throws stores nothing, and the next call tries again.
    if (auto it = cache.find(templateName); it != cache.end())
        return it->second;
    auto prefab = Engine::Prefab::Load(TemplatePath(templateName));
    cache.emplace(templateName, prefab);
    return prefab;
}

void LevelSpawner::ClearTemplateCache() {
    Cache().clear();
}

void LevelSpawner::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &LevelSpawner::Construct);
}

void LevelSpawner::Construct(Di::DiContainer& container, const LevelData* levelData) {
    // The _spawned check keeps a repeated injection from placing a second level.
    if (!levelData || _spawned)
        return;
    _spawned = &container.Instantiate(*LoadTemplate(levelData->levelTemplate));
}

ROACH_REGISTER_COMPONENT(LevelSpawner);

} // namespace Gameplay::Game::View
