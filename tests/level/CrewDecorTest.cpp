// The cockroaches around a level: the loading swarm, the finish cockroach and its
// win animation.

#include "di/DiContainer.h"
#include "di/SignalBusInstaller.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/ui/RectTransform.h"
#include "level/FinishCock.h"
#include "level/TarakansOnStart.h"
#include "level/WinSignal.h"
#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <cmath>

using Engine::Vector2;
using Gameplay::Game::View::FinishCock;
using Gameplay::Game::View::TarakansOnStart;

namespace {

// A scene with a container, the win signal and a tween manager, stepped by hand. The container is
// declared first, so it is destroyed last and outlives the scene's objects. Time is static, so one
// of these should be alive at a time.
struct DecorScene {
    Di::DiContainer container;
    Engine::Scene scene{"decor"};
    Tween::Manager tweens;

    DecorScene() {
        Engine::Time::Reset();
        container.SetScene(&scene);
        container.Bind<Tween::Manager>().FromInstance(&tweens);
        Di::SignalBusInstaller::Install(container);
        Di::DeclareSignal<Gameplay::Game::WinSignal>(container);
    }
    // A test may end with the time scale at 0; the reset keeps that from reaching the next one.
    ~DecorScene() { Engine::Time::Reset(); }
    // The prefab is made through the container, so the bindings from the constructor must be in
    // place first. The name must be that of a known prefab, since the result is dereferenced at
    // once.
    Engine::GameObject& Make(const char* prefab) {
        return container.Instantiate(*Engine::Prefab::Named(prefab));
    }
    void Frame(float dt = 1.0f / 60) {
        Engine::Time::BeginFrame(dt);
        scene.StartPending();
        scene.Update();
        // The tweens get both clocks: the scaled delta falls to 0 while the time scale is 0, the
        // unscaled one goes on. They run between Update and LateUpdate, so LateUpdate sees the
        // values they have set.
        tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
        scene.LateUpdate();
        scene.EndFrame();
    }
    // Rounds to whole frames of 1/60 s, so 1.1 s gives 66 frames and a small float error cannot
    // drop one.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(std::lround(s * 60)); ++i)
            Frame();
    }
};

Vector2 Anchored(Engine::GameObject& go) {
    return go.GetComponent<Engine::RectTransform>()->AnchoredPosition();
}

} // namespace

TEST(Swarm, ShowRunsItAcrossThenItHidesWhereItStarted) {
    DecorScene s;
    auto& swarm = *s.Make("TarakansOnStart").GetComponent<TarakansOnStart>();
    ASSERT_NE(swarm._tarakans, nullptr);
    Engine::GameObject& band = *swarm._tarakans;
    const Vector2 start = Anchored(band), end = Anchored(*swarm._targetPoint);
    EXPECT_FALSE(band.ActiveSelf()) << "hidden until a load needs it";

    // A load begun from the pause menu: the swarm still runs.
    Engine::Time::SetTimeScale(0);
    swarm.Show(2);
    EXPECT_TRUE(band.ActiveSelf());
    s.Seconds(1);
    EXPECT_NEAR(Anchored(band).x, (start.x + end.x) / 2, 40) << "half-way after half the time";
    swarm.Show(2); // shown again mid-run: it restarts from where it is
    s.Seconds(1);
    // The second Show came 1 s into the first and takes a full 2 s of its own. Now 2 s have passed
    // since the first, which would have ended, but just 1 s since the second. The next 1.1 s takes
    // it past its end.
    EXPECT_TRUE(swarm.IsRunning());
    s.Seconds(1.1f);
    EXPECT_FALSE(swarm.IsRunning());
    EXPECT_FALSE(band.ActiveSelf()) << "arrived: reset";
    EXPECT_EQ(Anchored(band), start);

    swarm.Show(2);
    s.Seconds(0.5f);
    swarm.Reset();
    EXPECT_FALSE(band.ActiveSelf());
    EXPECT_EQ(Anchored(band), start);
    // As long as a whole run, so a run that had survived the reset would have moved the band or
    // brought it into view.
    s.Seconds(2);
    EXPECT_EQ(Anchored(band), start) << "a reset run stays dropped";
}

TEST(FinishCock, OnTheWinItAppearsRunsToTheGoalAndTurnsToItsFacing) {
    DecorScene s;
    Engine::GameObject& finish = s.Make("FinishCock");
    auto* runner = finish.GetComponentInChildren<FinishCock>(true);
    ASSERT_NE(runner, nullptr);
    ASSERT_NE(runner->_targetPosition, nullptr);
    // The goal's place and facing are read before the run, as fixed values to compare with at the
    // end.
    const Vector2 goal = runner->_targetPosition->transform().Position();
    const float facing = runner->_targetPosition->transform().Rotation();
    s.Frame();
    EXPECT_FALSE(runner->gameObject().ActiveSelf()) << "waits unseen";

    auto& bus = s.container.Resolve<Di::SignalBus>();
    bus.Fire(Gameplay::Game::WinSignal{1, "0:01", 1.0f});
    // No frame has run since Fire, so the runner must appear within the call itself.
    EXPECT_TRUE(runner->gameObject().ActiveSelf());
    EXPECT_EQ(bus.SubscriberCount<Gameplay::Game::WinSignal>(), 1) << "still listening while it runs";
    float before = std::abs(runner->transform().Rotation() - facing);
    s.Frame();
    s.Frame();
    float after = std::abs(runner->transform().Rotation() - facing);
    EXPECT_LT(after, before) << "turning towards the goal's facing";
    // Each frame turns by 3 / 60 of the remaining angle and leaves 0.95 of it. Two frames leave
    // 0.95 squared, about 0.9025, so 90 degrees would become about 81.2.
    EXPECT_NEAR(after, before * std::pow(1 - 3.0f / 60, 2), 0.05f) << "by angularSpeed x dt of what is left";
    // The extra 0.1 s leaves room for the frame that completes the run.
    s.Seconds(runner->_duration + 0.1f);
    EXPECT_FALSE(runner->IsRunning());
    EXPECT_NEAR(Vector2::Distance(runner->transform().Position(), goal), 0, 1e-4f);
    EXPECT_EQ(bus.SubscriberCount<Gameplay::Game::WinSignal>(), 0) << "done: it stops listening";

    auto* animator = runner->gameObject().GetComponentInChildren<Engine::Animator>();
    ASSERT_NE(animator, nullptr);
    EXPECT_EQ(animator->CurrentStateName(), "win") << "its win animation started when it appeared";
}
