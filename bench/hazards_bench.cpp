// A busy level-sized scene of level objects: 20 swinging saws, 10 knife throwers with
// knives in flight, 10 ovens, 10 platforms and the hero running back and forth. Measures
// our game logic per frame (components, ECS systems, routines, tweens: everything but
// the physics step) and the physics step, against the bare Box2D step of the same world
// (a plain b2World holding the same bodies and shapes, its kinematic bodies moving as the
// scene's do). Target: game logic <= 0.25x the bare step.
#include "di/DiContainer.h"
#include "di/SceneContext.h"
#include "di/SignalBus.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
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
#include <box2d/box2d.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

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

b2Vec2 B2(Engine::Vector2 v) {
    return {v.x, v.y};
}

// The same bodies and shapes in a plain Box2D world.
struct BareWorld {
    b2World world{b2Vec2(0, -9.81f)};
    struct Mirror {
        b2Body* body;
        Engine::Transform* transform;
        Engine::Vector2 last;
    };
    std::vector<Mirror> kinematic;

    explicit BareWorld(Engine::Scene& scene) {
        scene.ForEachObject(
            [&](Engine::GameObject& go) {
                if (!go.ActiveInHierarchy())
                    return;
                auto colliders = go.GetComponents<Engine::Collider2D>();
                if (colliders.empty())
                    return;
                Engine::Rigidbody2D* rb = go.GetComponentInParent<Engine::Rigidbody2D>();
                b2BodyDef def;
                def.position = B2(go.transform().Position());
                def.angle = go.transform().Rotation() * Engine::Mathf::Deg2Rad;
                if (rb && rb->BodyType() == Engine::RigidbodyType2D::Dynamic) {
                    def.type = b2_dynamicBody;
                    def.fixedRotation = rb->FixedRotation();
                } else if (rb && rb->BodyType() == Engine::RigidbodyType2D::Kinematic) {
                    def.type = b2_kinematicBody;
                }
                b2Body* body = world.CreateBody(&def);
                Engine::Vector2 scale = go.transform().LossyScale();
                for (Engine::Collider2D* c : colliders) {
                    b2FixtureDef fixture;
                    fixture.isSensor = c->IsTrigger();
                    fixture.density = 1;
                    fixture.friction = c->Friction();
                    b2PolygonShape box;
                    b2CircleShape circle;
                    if (auto* b = dynamic_cast<Engine::BoxCollider2D*>(c)) {
                        box.SetAsBox(b->Size().x * scale.x / 2, b->Size().y * scale.y / 2,
                                     B2(Engine::Vector2::Scale(b->Offset(), scale)), 0);
                        fixture.shape = &box;
                    } else if (auto* r = dynamic_cast<Engine::CircleCollider2D*>(c)) {
                        circle.m_radius = r->Radius() * scale.x;
                        circle.m_p = B2(c->Offset());
                        fixture.shape = &circle;
                    } else if (auto* cap = dynamic_cast<Engine::CapsuleCollider2D*>(c)) {
                        box.SetAsBox(cap->Size().x / 2, cap->Size().y / 2, B2(c->Offset()), 0);
                        fixture.shape = &box;
                    } else {
                        continue;
                    }
                    body->CreateFixture(&fixture);
                }
                if (def.type == b2_kinematicBody)
                    kinematic.push_back({body, &go.transform(), go.transform().Position()});
            },
            false);
    }
    /// The kinematic bodies take the velocities that bring them where the scene's went.
    void Follow() {
        for (Mirror& m : kinematic) {
            Engine::Vector2 now = m.transform->Position();
            m.body->SetLinearVelocity(B2((now - m.last) * (1.0f / Dt)));
            m.last = now;
        }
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

    double stepSeconds = 0, logicSeconds = 0, updateSeconds = 0, tickSeconds = 0, tweenSeconds = 0;
    void Frame() {
        Engine::Time::BeginFrame(Dt);
        auto t0 = Clock::now();
        Engine::PhysicsWorld::StepScene(*scene, Dt);
        auto t1 = Clock::now();
        scene->StartPending();
        scene->Update();
        auto ta = Clock::now();
        context->Tick();
        auto tb = Clock::now();
        scene->RunRoutines(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        auto tc = Clock::now();
        scene->LateUpdate();
        context->LateTick();
        scene->EndFrame();
        auto t2 = Clock::now();
        updateSeconds += std::chrono::duration<double>(ta - t1).count();
        tickSeconds += std::chrono::duration<double>(tb - ta).count();
        tweenSeconds += std::chrono::duration<double>(tc - tb).count();
        stepSeconds += std::chrono::duration<double>(t1 - t0).count();
        logicSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
};

void BM_BusyHazardLevel(benchmark::State& state) {
    BusyLevel level;
    BareWorld bare(*level.scene);
    double bareSeconds = 0;
    long frames = 0;
    level.stepSeconds = level.logicSeconds = level.updateSeconds = level.tickSeconds = level.tweenSeconds = 0;
    for (auto _ : state) {
        level.Frame();
        bare.Follow();
        auto t0 = Clock::now();
        bare.world.Step(Dt, 8, 3);
        bareSeconds += std::chrono::duration<double>(Clock::now() - t0).count();
        ++frames;
    }
    auto per = [&](double s) { return s / static_cast<double>(frames) * 1e6; };
    state.counters["logic_us"] = per(level.logicSeconds);
    state.counters["physics_step_us"] = per(level.stepSeconds);
    state.counters["bare_box2d_us"] = per(bareSeconds);
    state.counters["logic_per_bare"] = level.logicSeconds / bareSeconds;
    state.counters["physics_step_per_bare"] = level.stepSeconds / bareSeconds;
    state.counters["update_us"] = per(level.updateSeconds);
    state.counters["ecs_us"] = per(level.tickSeconds);
    state.counters["tweens_us"] = per(level.tweenSeconds);
    long components = 0;
    level.scene->ForEachObject(
        [&](Engine::GameObject& go) { components += static_cast<long>(go.Components().size()); });
    state.counters["components"] = static_cast<double>(components);
    state.counters["knives_out"] = static_cast<double>(
        level.context->Container().Resolve<Gameplay::Game::View::KnifeView::Pool>().NumActive());
}
BENCHMARK(BM_BusyHazardLevel)->Unit(benchmark::kMicrosecond)->Iterations(3000);

} // namespace
