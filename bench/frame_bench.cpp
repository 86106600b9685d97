// One frame of the runtime layer without drawing: 1,000 objects whose components update
// every frame, with a tween running on each tenth of them.

#include "engine/Scene.h"
#include "engine/Time.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

#include <benchmark/benchmark.h>

namespace {

struct Spinner : Engine::Component {
    float speed = 90;
    void Update() override {
        // Speed is in degrees per second: 90 at a step of 1/60 s turns the object 1.5 degrees a
        // frame.
        transform().SetLocalRotation(transform().LocalRotation() + speed * Engine::Time::DeltaTime());
    }
    void LateUpdate() override {}
};

void BM_EmptyFrame_1000Objects(benchmark::State& state) {
    Engine::Scene scene("Bench");
    Tween::Manager tweens;
    for (int i = 0; i < 1000; ++i) {
        auto& go = scene.CreateGameObject("o" + std::to_string(i));
        // Lays the objects out 40 to a row in 25 rows; number 85 lands at (5, 2).
        go.transform().SetLocalPosition({static_cast<float>(i % 40), static_cast<float>(i / 40)});
        go.AddComponent<Spinner>();
        // Picks 100 of the 1,000 objects. Their tweens loop endlessly, so the load stays the same
        // however many iterations run.
        if (i % 10 == 0)
            Tween::MoveY(tweens, go.transform(), go.transform().Position().y + 1, 0.5f)
                .SetLoops(Tween::Endless, Tween::LoopType::Yoyo);
    }
    const float dt = 1.0f / 60.0f;
    for (auto _ : state) {
        // Must come before the updates, since Spinner reads DeltaTime.
        Engine::Time::BeginFrame(dt);
        scene.StartPending();
        scene.Update();
        scene.RunRoutines(dt, dt);
        tweens.Update(dt, dt);
        scene.LateUpdate();
        scene.EndFrame();
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_EmptyFrame_1000Objects);

} // namespace
