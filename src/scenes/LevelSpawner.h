#pragma once

#include "engine/Component.h"

#include <filesystem>
#include <memory>
#include <string>

namespace Engine {
class Prefab;
}
namespace Gameplay::Game {
struct LevelData;
}

namespace Gameplay::Game::View {

/// Puts the level into the game scene: when it is injected it instantiates the bound
/// level's template (content/levels/<template>.json) through the scene's container, so
/// every object of the level receives its dependencies like the scene's own objects.
/// Without a bound level (a misconfigured scene) it does nothing.
class LevelSpawner : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Construct(Di::DiContainer& container, const LevelData* levelData);

    /// The level object made, or null.
    Engine::GameObject* Spawned() const { return _spawned; }

    /// content/levels/<name>.json.
    static std::filesystem::path TemplatePath(const std::string& templateName);
    /// The template, read once a run and kept. Throws Engine::ContentError.
    static std::shared_ptr<const Engine::Prefab> LoadTemplate(const std::string& templateName);
    /// Forgets the kept templates (benchmarks measure a cold build with it).
    static void ClearTemplateCache();

private:
    Engine::GameObject* _spawned = nullptr;
};

} // namespace Gameplay::Game::View
