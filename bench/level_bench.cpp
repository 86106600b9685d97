// Building a level's game scene: the scene file, the game installer's bindings, the
// level template instantiated and injected through the container, and its first frame.
// Cold: the level template is read and parsed again for each build (the engine's own
// prefabs, such as the hero and the crew, stay cached); warm: everything is cached, as
// on a replay after a death. From disk: a level's first build in a new run, the art read
// back from the disk cache of rasterised art (its in-memory copies dropped first).
#include "app/Game.h"
#include "app/SceneManager.h"
#include "di/DiContainer.h"
#include "di/ISceneManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/TextureCache.h"
#include "level/LevelNumber.h"
#include "scenes/LevelSpawner.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

enum class Build { Cold, Warm, FromDisk };

void BuildLevel(benchmark::State& state, Build build) {
    Engine::Log::SetQuiet(true);
    App::GameOptions o;
    o.headless = true;
    o.level = static_cast<int>(state.range(0));
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-level-bench").string();
    auto cache = std::filesystem::temp_directory_path() / "roach-level-bench-cache";
    o.cacheDir = cache.string();
    App::Game game(o);
    game.Frame();
    auto& scenes = game.Scenes();
    int gameIndex = scenes.IndexOf("Game");
    for (auto _ : state) {
        if (build != Build::Warm)
            Gameplay::Game::View::LevelSpawner::ClearTemplateCache();
        if (build == Build::FromDisk)
            Engine::TextureCache::Shared().Clear();
        auto op = scenes.LoadSceneAsync(gameIndex, [level = *o.level](Di::DiContainer& c) {
            c.Bind<std::int32_t>().WithId(Gameplay::Game::LevelNumberId::Value).FromInstance(level);
        });
        // The load's background read and the switch happen at the ends of two frames,
        // then the new scene's first frame.
        while (!op->IsDone())
            scenes.EndFrame();
        game.Frame();
    }
    state.SetItemsProcessed(state.iterations());
    // What one build makes, as a check that the level is really there.
    state.counters["objects"] = static_cast<double>(scenes.CurrentScene()->ObjectCount());
}

void BM_LevelSceneBuildCold(benchmark::State& state) {
    BuildLevel(state, Build::Cold);
}
void BM_LevelSceneBuildWarm(benchmark::State& state) {
    BuildLevel(state, Build::Warm);
}
void BM_LevelSceneBuildFromDisk(benchmark::State& state) {
    BuildLevel(state, Build::FromDisk);
}
BENCHMARK(BM_LevelSceneBuildCold)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneBuildWarm)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneBuildFromDisk)->Arg(1)->Arg(33)->Unit(benchmark::kMillisecond);

} // namespace
