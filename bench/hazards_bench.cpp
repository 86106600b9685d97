// A busy level-sized scene of level objects: 20 swinging saws, 10 knife throwers with
// knives in flight, 10 ovens, 10 platforms and the hero running back and forth, against
// the bare Box2D step of the same world (BareWorld.h). Game logic is everything but the
// simulation inside our physics step, so the transform sync before it and the write-back
// and contact delivery after it count as ours. Target: game logic <= 0.25x the bare step.
#include "BareWorld.h"
#include "di/DiContainer.h"
#include "di/SceneContext.h"
#include "di/SignalBus.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "level/DeathSignal.h"
#include "level/KnifeInstaller.h"
#include "level/KnifeView.h"
#include "level/LevelNumber.h"
#include "level/WinSignal.h"
#include "simulation/GameViewService.h"
#include "simulation/HeroSystemsInstaller.h"
#include "simulation/IInputService.h"
#include "tween/Manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;
constexpr float Dt = 1.0f / 60.0f;

// Runs right for three seconds, then left, and so on.
class PacingInput final : public Gameplay::Game::Input::IInputService {
public:
    float Movement() override {
        return static_cast<long>(Engine::Time::GameTime() / 3) % 2 == 0 ? 1.0f : -1.0f;
    }
    bool IsJumpButtonDown() override { return false; }
    bool IsInteractButtonDown() override { return false; }
    bool IsCrouchButtonDown() override { return false; }
    bool IsCrouchButtonUp() override { return true; }
    bool IsStrengthenButtonDown() override { return false; }
};

class BenchInstaller final : public Gameplay::Game::Installers::HeroSystemsInstaller {
public:
    void InstallBindings(Di::DiContainer& c) override {
        c.Bind<Di::SignalBus>().AsSingle();
        BindSharedContexts(c);
        c.Bind<Gameplay::Game::Services::IViewService>()
            .To<Gameplay::Game::Services::GameViewService>()
            .AsSingle();
        c.Bind<Gameplay::Game::Input::IInputService>().To<PacingInput>().AsSingle();
        c.Bind<int>().WithId(Gameplay::Game::LevelNumberId::Value).FromInstance(1);
        InstallHeroSystems(c);
        c.Resolve<Di::SignalBus>().DeclareSignal<Gameplay::Game::DeathSignal>();
        c.Resolve<Di::SignalBus>().DeclareSignal<Gameplay::Game::WinSignal>();
        EcsInstaller::InstallBindings(c);
    }
};

struct BusyLevel {
    std::unique_ptr<Engine::Scene> scene = std::make_unique<Engine::Scene>("HazardsBench");
    Di::DiContainer project;
    Tween::Manager tweens;
    BenchInstaller installer;
    Gameplay::Game::View::KnifeInstaller knives;
    std::unique_ptr<Di::SceneContext> context;

    BusyLevel() {
        Engine::Time::Reset();
        project.Bind<Tween::Manager>().FromInstance(&tweens);
        Engine::Scene& s = *scene;
        s.HoldAwake();
        auto place = [&](const char* prefab, Engine::Vector2 at) {
            Engine::Prefab::Named(prefab)->Instantiate(s).transform().SetPosition(at);
        };
        auto& floor = s.CreateGameObject("Floor");
        floor.SetLayer(1);
        floor.transform().SetPosition({50, -2});
        floor.AddComponent<Engine::BoxCollider2D>().SetSize({120, 4});
        for (int i = 0; i < 20; ++i)
            place("Saw", {2.0f + 5 * i, 7.5f});
        for (int i = 0; i < 10; ++i)
            place("KnifeThrower", {5.0f + 10 * i, 3.5f});
        for (int i = 0; i < 10; ++i)
            place("Oven", {2.0f + 10 * i, 0});
        for (int i = 0; i < 10; ++i)
            place("Platform", {4.0f + 10 * i, 5});
        place("Hero", {7, 0.37f});
        context = std::make_unique<Di::SceneContext>(s, &project);
        context->Container().SetScene(&s);
        context->AddInstaller(installer);
        context->AddInstaller(knives);
        context->Start();
        for (int i = 0; i < 240; ++i) // knives in flight, pools at their working size
            Frame();
    }
    ~BusyLevel() {
        context->Dispose();
        scene.reset();
        context.reset();
    }

    // Seconds summed over the measured frames: the whole frame, our physics step (sync,
    // simulation, write-back, contacts), the simulation inside it, and, when split, the
    // logic passes (their clock reads then count as logic too).
    struct Spent {
        double frame = 0, step = 0, simulation = 0, update = 0, ecs = 0, tweens = 0, late = 0;
    } spent;
    void Frame(bool split = false) {
        Engine::Time::BeginFrame(Dt);
        auto t0 = Clock::now();
        Engine::PhysicsWorld::StepScene(*scene, Dt);
        auto t1 = Clock::now();
        scene->StartPending();
        scene->Update();
        auto ta = split ? Clock::now() : t1;
        context->Tick();
        auto tb = split ? Clock::now() : t1;
        scene->RunRoutines(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        auto tc = split ? Clock::now() : t1;
        scene->LateUpdate();
        context->LateTick();
        scene->EndFrame();
        auto t2 = Clock::now();
        auto s = [](Clock::time_point a, Clock::time_point b) {
            return std::chrono::duration<double>(b - a).count();
        };
        spent.frame += s(t0, t2);
        spent.step += s(t0, t1);
        spent.simulation += scene->GetFeature<Engine::PhysicsWorld>().LastSimulationSeconds();
        spent.update += s(t1, ta);
        spent.ecs += s(ta, tb);
        spent.tweens += s(tb, tc);
        spent.late += s(tc, t2);
    }
};

// frame_per_bare compares the whole frame with the bare step of the same world, so any
// extra simulation work our glue causes (bodies re-placed, pairs searched again) shows too.
// Range 0 gives the figures; range 1 also splits the logic into its passes.
void BM_BusyHazardLevel(benchmark::State& state) {
    const bool split = state.range(0) != 0;
    BusyLevel level;
    Bench::BareWorld bare(level.scene->GetFeature<Engine::PhysicsWorld>(), Dt);
    double bareSeconds = 0;
    long frames = 0;
    level.spent = {};
    for (auto _ : state) {
        level.Frame(split);
        bareSeconds += bare.Step();
        ++frames;
    }
    const auto& sp = level.spent;
    auto per = [&](double s) { return s / static_cast<double>(frames) * 1e6; };
    double logic = sp.frame - sp.simulation;
    state.counters["logic_us"] = per(logic);
    state.counters["logic_per_bare"] = logic / bareSeconds;
    state.counters["frame_us"] = per(sp.frame);
    state.counters["frame_per_bare"] = sp.frame / bareSeconds;
    state.counters["bare_box2d_us"] = per(bareSeconds);
    state.counters["box2d_in_step_us"] = per(sp.simulation);
    state.counters["physics_step_us"] = per(sp.step);
    state.counters["physics_glue_us"] = per(sp.step - sp.simulation);
    if (split) {
        state.counters["update_us"] = per(sp.update);
        state.counters["ecs_us"] = per(sp.ecs);
        state.counters["tweens_us"] = per(sp.tweens);
        state.counters["late_us"] = per(sp.late);
    }
    long components = 0;
    level.scene->ForEachObject(
        [&](Engine::GameObject& go) { components += static_cast<long>(go.Components().size()); });
    state.counters["components"] = static_cast<double>(components);
    state.counters["knives_out"] = static_cast<double>(
        level.context->Container().Resolve<Gameplay::Game::View::KnifeView::Pool>().NumActive());
}
BENCHMARK(BM_BusyHazardLevel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
