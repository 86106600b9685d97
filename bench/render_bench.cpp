// One frame of a level-sized scene on the software renderer at the logical resolution:
// a tiled wall, about 300 sprites of level art under the gameplay camera, and the
// control pads and crew under a UI camera drawn over it. And a shipped level drawn the
// game's own way: its headless surface, its cameras and UI, after the level has settled.

#include "app/Backend.h"
#include "app/Game.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace Engine;

namespace {

constexpr int UiLayer = 5;

SpriteRenderer& Place(Scene& scene, const char* art, Vector2 at, int order, int layer = 0) {
    auto& go = scene.CreateGameObject(art);
    go.SetLayer(layer);
    go.transform().SetPosition(at);
    auto& r = go.AddComponent<SpriteRenderer>();
    r.SetSprite(Sprite::Load(art));
    r.SetSortingOrder(order);
    return r;
}

// A 40 x 14 unit level seen through a 5-unit camera: most of it is off screen, as in play.
void BuildLevel(Scene& scene) {
    auto& game = scene.CreateGameObject("GamePlayCamera").AddComponent<Camera>();
    game.SetOrthographicSize(5);
    game.SetCullingMask(~(1u << UiLayer));
    game.transform().SetPosition({6, 4});
    auto& ui = scene.CreateGameObject("UiCamera").AddComponent<Camera>();
    ui.SetOrthographicSize(3.6f);
    ui.SetDepth(1);
    ui.SetClearFlags(CameraClearFlags::Nothing);
    ui.SetCullingMask(1u << UiLayer);
    ui.transform().SetPosition({100, 100});

    auto& wall = Place(scene, "wall_tile.svg", {20, 7}, -10); // pivot at the centre of the tiled area
    wall.SetDrawMode(SpriteDrawMode::Tiled);
    wall.SetTiledSize({48, 18});
    int sprites = 1;
    for (int i = 0; i < 40; ++i, ++sprites)
        Place(scene, "counter_top.svg", {i + 0.5f, -0.25f}, 0);
    for (int i = 0; i < 40; ++i, ++sprites)
        Place(scene, "counter_front.svg", {i + 0.5f, -1.0f}, 0);
    for (int i = 0; i < 60; ++i, ++sprites)
        Place(scene, "shelf.svg", {(i % 20) * 2.0f + 1, 2.5f + (i / 20) * 3.0f}, 1);
    const char* hazards[] = {"knife.svg",        "saw.svg",        "fork.svg",        "oven_on.svg",
                             "oven_off.svg",     "lever_off.svg",  "door_closed.svg", "platform.svg",
                             "surface_slow.svg", "food_cheese.svg"};
    for (int i = 0; i < 96; ++i, ++sprites)
        Place(scene, hazards[i % 10], {(i * 37 % 400) / 10.0f, 1 + (i * 53 % 100) / 10.0f}, 2 + i % 3);
    auto& arm = scene.CreateGameObject("arm").AddComponent<LineRenderer>();
    arm.SetPositions({{5, 6}, {7, 4}});
    arm.SetWidth(0.08f);
    arm.SetColor(Color::FromRgba(0x5f6870ffu));
    for (int i = 0; i < 4; ++i, ++sprites) // spinning blades are drawn as rotated triangles
        Place(scene, "saw.svg", {2.5f + i * 2.5f, 6.5f}, 6).transform().SetLocalRotation(17.0f + i * 23);
    Place(scene, "hero_idle.svg", {4, 1.2f}, 10).transform().SetLocalScale({-1, 1});
    ++sprites;

    Vector2 ui0{100 - 6.4f, 100 - 3.6f};
    Place(scene, "background_controls.svg", ui0 + Vector2{6.4f, 1}, 0, UiLayer);
    const char* pads[] = {"pad_left.svg",   "pad_right.svg",    "pad_jump.svg",
                          "pad_crouch.svg", "pad_activate.svg", "pad_strengthen_pressed.svg"};
    for (int i = 0; i < 6; ++i, ++sprites)
        Place(scene, pads[i], ui0 + Vector2{1.5f + i * 1.9f, 1}, 1, UiLayer);
    for (int i = 0; i < 3; ++i, ++sprites)
        Place(scene, "crew_crawl1.svg", ui0 + Vector2{2 + i * 3.0f, 1.3f}, 2, UiLayer);
    for (int i = 0; i < 90 - 9; ++i, ++sprites)
        Place(scene, "crew_idle.svg", {(i * 71 % 400) / 10.0f, 8.0f + static_cast<float>(i % 5)},
              3); // decorative swarm
    (void)sprites;
}

void BM_RenderLevelFrame(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* device = SDL_CreateSoftwareRenderer(surface);
    {
        Renderer renderer(device);
        Scene scene("Bench");
        BuildLevel(scene);
        renderer.Render({&scene}); // uploads the textures once, as the first frame does
        SDL_RenderFlush(device);
        for (auto _ : state) {
            renderer.Render({&scene});
            SDL_RenderFlush(device);
            benchmark::DoNotOptimize(surface->pixels);
        }
        // ROACH_BENCH_SHOT=file.png keeps the measured frame for a look.
        if (const char* shot = std::getenv("ROACH_BENCH_SHOT"))
            IMG_SavePNG(surface, shot);
        state.counters["drawn"] = renderer.LastFrame().drawn;
        state.counters["culled"] = renderer.LastFrame().culled;
        state.counters["renderers"] = static_cast<double>(scene.AllComponents().size());
    }
    SDL_DestroyRenderer(device);
    SDL_FreeSurface(surface);
}
BENCHMARK(BM_RenderLevelFrame)->Unit(benchmark::kMillisecond);

// Every shipped level drawn by the game as a headless run draws it (its surface, cameras
// and UI), 60 frames in; the slowest of them is the busiest frame the game draws.
void BM_RenderShippedLevel(benchmark::State& state) {
    Engine::Log::SetQuiet(true);
    App::GameOptions o;
    o.headless = true;
    o.level = static_cast<int>(state.range(0));
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-render-bench").string();
    App::Game game(o);
    for (int i = 0; i < 60; ++i)
        game.Frame();
    game.Render(); // the first draw rasterises and uploads the art
    SDL_Renderer* device = game.Drawing().Device();
    SDL_RenderFlush(device);
    for (auto _ : state) {
        game.Render();
        SDL_RenderFlush(device);
    }
    if (const char* shot = std::getenv("ROACH_BENCH_LEVEL_SHOT"))
        game.Platform().SaveScreenshot(shot);
    state.counters["drawn"] = game.Drawing().LastFrame().drawn;
    state.counters["culled"] = game.Drawing().LastFrame().culled;
}
BENCHMARK(BM_RenderShippedLevel)->DenseRange(1, 50)->Unit(benchmark::kMillisecond);

} // namespace
