// Whole headless frames of the game as the test suites and the replays run them: the
// Sandbox and the Playground with and without drawing, every shipped level against its
// own bare physics step, and the cold start to the first frame.
#include "BareWorld.h"
#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RasterCache.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace {

App::GameOptions Headless(const std::string& scene, bool render) {
    App::GameOptions o;
    o.headless = true;
    o.scene = scene;
    o.render = render;
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-game-bench").string();
    return o;
}

// Frames after a warm-up of 60, so the scene is built and its first art drawn.
void RunFrames(benchmark::State& state, const App::GameOptions& options) {
    Engine::Log::SetQuiet(true);
    App::Game game(options);
    for (int i = 0; i < 60; ++i)
        game.Frame();
    for (auto _ : state)
        game.Frame();
    state.SetItemsProcessed(state.iterations());
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_SandboxFrame(benchmark::State& state) {
    RunFrames(state, Headless("Sandbox", false));
}
BENCHMARK(BM_SandboxFrame);

void BM_SandboxFrameDrawn(benchmark::State& state) {
    RunFrames(state, Headless("Sandbox", true));
}
BENCHMARK(BM_SandboxFrameDrawn)->Unit(benchmark::kMicrosecond);

void BM_PlaygroundFrame(benchmark::State& state) {
    RunFrames(state, Headless("Playground", false));
}
BENCHMARK(BM_PlaygroundFrame);

void BM_PlaygroundFrameDrawn(benchmark::State& state) {
    RunFrames(state, Headless("Playground", true));
}
BENCHMARK(BM_PlaygroundFrameDrawn)->Unit(benchmark::kMicrosecond);

// A shipped level as it plays headless, undrawn, after the warm-up (its opening falls,
// the crew settles), against the bare Box2D step of the level's own world: the same
// bodies and shapes in a plain b2World, stepped beside each frame (BareWorld.h). Every
// level of content/levels.json is measured; the target is frame_per_bare <= 1.25.
void BM_LevelFrame(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    App::GameOptions o = Headless("", false);
    o.level = static_cast<int>(state.range(0));
    App::Game game(o);
    for (int i = 0; i < 60; ++i)
        game.Frame();
    const Engine::PhysicsWorld* world = nullptr;
    for (Engine::Scene* scene : game.Scenes().ActiveScenes())
        if (const auto* w = scene->FindFeature<Engine::PhysicsWorld>();
            w && (!world || w->BodyCount() > world->BodyCount()))
            world = w;
    if (!world) {
        state.SkipWithError("the level has no physics world");
        return;
    }
    Bench::BareWorld bare(*world, Engine::Time::FixedDeltaTime());
    double frameSeconds = 0, bareSeconds = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        game.Frame();
        frameSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        bareSeconds += bare.Step();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["frame_us"] = frameSeconds / frames * 1e6;
    state.counters["bare_box2d_us"] = bareSeconds / frames * 1e6;
    state.counters["frame_per_bare"] = frameSeconds / bareSeconds;
    state.counters["bodies"] = bare.BodyCount();
    state.counters["frames/s"] = frames / frameSeconds;
}

// One run per level of the shipped list.
const bool levelsRegistered = [] {
    int count = 0;
    try {
        count = static_cast<int>(
            Engine::ReadJsonFile(Engine::Paths::ContentDir() / "levels.json").at("levels").size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game_bench: no level list (%s)\n", e.what());
    }
    if (count > 0)
        benchmark::RegisterBenchmark("BM_LevelFrame", BM_LevelFrame)->DenseRange(1, count)->Iterations(600);
    return true;
}();

// From nothing to the end of the first (undrawn) frame of the Sandbox, scene build
// included, with the on-disk cache of rasterised art off (range 0: each piece of art is
// parsed for its size) or warm (range 1: its size read from the entry). Pixels are made
// or read only when drawn, so neither reads any here.
void BM_SandboxColdStart(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    App::GameOptions o = Headless("Sandbox", false);
    o.frames = 1;
    auto cache = std::filesystem::temp_directory_path() / "roach-game-bench-cache";
    o.cacheDir = cache.string();
    Engine::RasterCache::SetEnabled(state.range(0) != 0);
    if (state.range(0)) {
        App::Game warm(o); // fills the disk cache
        warm.Frame();
    }
    for (auto _ : state) {
        Engine::TextureCache::Shared().Clear();
        App::Game game(o);
        game.Frame();
    }
    Engine::RasterCache::SetEnabled(true);
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
}
BENCHMARK(BM_SandboxColdStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The player's cold start: the program started as `--headless --level N --frames 1`
// until it exits, with the disk cache of rasterised art warm (first range 1: a start
// after the first) or empty (0: the first start, or after an update of the art); with
// the second range 1 the frame is drawn too (`--render`), as a window would show it.
// Level 33 is the busiest to draw.
bool StartGame(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return false;
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_LevelProcessStart(benchmark::State& state) {
    auto temp = std::filesystem::temp_directory_path();
    auto cache = temp / "roach-start-bench-cache";
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    std::vector<std::string> args{ROACH_GAME_EXE, "--headless",
                                  "--level",      "33",
                                  "--frames",     "1",
                                  "--cache-dir",  cache.string(),
                                  "--data-dir",   (temp / "roach-start-bench-data").string()};
    if (state.range(1))
        args.push_back("--render");
    bool warm = state.range(0) != 0;
    if (warm && !StartGame(args)) {
        state.SkipWithError("the game did not start");
        return;
    }
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(cache, ec);
            state.ResumeTiming();
        }
        if (!StartGame(args)) {
            state.SkipWithError("the game did not start");
            break;
        }
    }
    std::filesystem::remove_all(cache, ec);
}
BENCHMARK(BM_LevelProcessStart)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"warm", "drawn"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
