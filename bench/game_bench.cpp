// Whole headless frames of the game as the test suites and the replays run them: the
// Sandbox and the Playground with and without drawing, and the cold start to the
// first frame.
#include "app/Game.h"
#include "engine/Log.h"
#include "engine/render/RasterCache.h"
#include "engine/render/TextureCache.h"

#include <benchmark/benchmark.h>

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

// A level as it plays headless, undrawn, after the warm-up (its opening falls, the crew
// settles); compare with BM_LevelStep of physics_bench, the bare physics of a level-sized world.
void BM_LevelFrame(benchmark::State& state) {
    App::GameOptions o = Headless("", false);
    o.level = static_cast<int>(state.range(0));
    RunFrames(state, o);
}
BENCHMARK(BM_LevelFrame)->DenseRange(1, 6);

// From nothing to the end of the first frame of the Sandbox (scene build included),
// the art rasterised afresh (range 0) or read back from the on-disk cache (range 1).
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
// until it exits, with the disk cache of rasterised art warm (range 1: a start after
// the first) or empty (range 0: the first start, or after an update of the art).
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
BENCHMARK(BM_LevelProcessStart)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
