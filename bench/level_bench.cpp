// Building a level's game scene: the scene file, the game installer's bindings, the
// level template instantiated and injected through the container, and its first frame.
// Cold: the level template is read and parsed again for each build (the engine's own
// prefabs, such as the hero and the crew, stay cached); warm: everything is cached, as
// on a replay after a death.
#include "app/Game.h"
#include "app/SceneManager.h"
#include "di/DiContainer.h"
#include "di/ISceneManager.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "level/LevelNumber.h"
#include "scenes/LevelSpawner.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

void BuildLevel(benchmark::State& state, bool cold) {
    Engine::Log::SetQuiet(true);
    App::GameOptions o;
    o.headless = true;
    o.level = static_cast<int>(state.range(0));
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-level-bench").string();
    App::Game game(o);
    game.Frame();
    auto& scenes = game.Scenes();
    int gameIndex = scenes.IndexOf("Game");
    for (auto _ : state) {
        if (cold)
            Gameplay::Game::View::LevelSpawner::ClearTemplateCache();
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
    BuildLevel(state, true);
}
void BM_LevelSceneBuildWarm(benchmark::State& state) {
    BuildLevel(state, false);
}
BENCHMARK(BM_LevelSceneBuildCold)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LevelSceneBuildWarm)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

} // namespace
