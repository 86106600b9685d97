// Physics step plus contact delivery for a level-sized world: 300 static shapes,
// 20 dynamic bodies bouncing through 12 sensors, 2 platforms moved by transform.
#include "BareWorld.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

// Counts heap allocations, to show the per-frame probes allocate nothing. (GCC warns
// about malloc/free behind a replaced operator new; the pairing here is right.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static std::atomic<long> g_allocations{0};
// Replaces the allocator for the whole program, so allocations made through it by the engine and
// the benchmark library count too, while direct malloc calls do not. The benchmarks therefore use
// differences between two readings, never the total.
void* operator new(std::size_t n) {
    ++g_allocations;
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // asks for one byte.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
// Compilers may call this sized form instead of the plain one, so it too must end in free to match
// the malloc above.
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Engine;

namespace {

struct Counter : Component {
    // Borrowed, not owned: all counters of a level add to the one total in Level::contacts.
    long* count;
    explicit Counter(long* c) : count(c) {}
    void OnTriggerEnter2D(Collider2D&) override { ++*count; }
    void OnTriggerExit2D(Collider2D&) override { ++*count; }
    void OnCollisionEnter2D(const Collision2D&) override { ++*count; }
    void OnCollisionExit2D(const Collision2D&) override { ++*count; }
};

// Build it where it will stay: the counters hold the address of contacts, which a move would leave
// behind. The platforms are borrowed from the scene, which owns them.
struct Level {
    std::unique_ptr<Scene> scene = std::make_unique<Scene>("Bench");
    long contacts = 0;
    GameObject* platforms[2]{};
    int frame = 0;

    Level() {
        Scene& s = *scene;
        auto box = [&](const std::string& name, Vector2 pos, Vector2 size, bool trigger) -> GameObject& {
            auto& go = s.CreateGameObject(name);
            go.transform().SetPosition(pos);
            auto& c = go.AddComponent<BoxCollider2D>();
            c.SetSize(size);
            c.SetIsTrigger(trigger);
            return go;
        };
        // 300 static shapes: an arena 60 x 20 of walls, counters and shelves.
        int made = 0;
        // Centres run from -29.5 to 29.5, so the unit boxes join into a floor from -30 to 30 with
        // its top at y = 0.
        for (int i = 0; i < 60; ++i, ++made)
            box("floor" + std::to_string(i), {i - 30.0f + 0.5f, -0.5f}, {1, 1}, false);
        for (int i = 0; i < 60; ++i, ++made)
            box("roof" + std::to_string(i), {i - 30.0f + 0.5f, 20.5f}, {1, 1}, false);
        for (int i = 0; i < 20; ++i, made += 2) {
            box("wl" + std::to_string(i), {-30.5f, i + 0.5f}, {1, 1}, false);
            box("wr" + std::to_string(i), {30.5f, i + 0.5f}, {1, 1}, false);
        }
        // Floor, roof and walls have made 160 shapes, so 140 shelves fill up the 300. For i = 2, x
        // is -27 + 14 = -13 and y is 3 + 10 = 13; the heights cycle through 3, 8 and 13.
        for (int i = 0; made < 300; ++i, ++made) {
            float x = -27.0f + static_cast<float>((i * 7) % 54);
            float y = 3.0f + static_cast<float>((i * 5) % 15);
            box("shelf" + std::to_string(i), {x, y}, {1.5f, 0.25f}, false);
        }
        for (int i = 0; i < 12; ++i) {
            auto& sensor = box("sensor" + std::to_string(i), {-25.0f + i * 4.5f, 2}, {2, 3}, true);
            sensor.AddComponent<Counter>(&contacts);
        }
        for (int i = 0; i < 20; ++i) {
            auto& go = s.CreateGameObject("body" + std::to_string(i));
            go.transform().SetPosition({-25.0f + i * 2.5f, 10});
            auto& c = go.AddComponent<CircleCollider2D>();
            c.SetRadius(0.4f);
            c.SetBounciness(0.9f);
            auto& rb = go.AddComponent<Rigidbody2D>();
            // Even bodies start to the left and odd ones to the right, so bodies 1 and 2 head
            // towards each other.
            rb.SetVelocity({(i % 2 ? 1.0f : -1.0f) * 6.0f, 0});
            go.AddComponent<Counter>(&contacts);
        }
        for (int i = 0; i < 2; ++i) {
            auto& p = box("platform" + std::to_string(i), {-10.0f + i * 20, 6}, {3, 0.3f}, false);
            // Kinematic, so that Step alone places the platform and neither gravity nor a hit
            // moves it.
            p.AddComponent<Rigidbody2D>().SetBodyType(RigidbodyType2D::Kinematic);
            platforms[i] = &p;
        }
    }

    void Step() {
        ++frame;
        for (int i = 0; i < 2; ++i) {
            // Each platform swings 4 units either side of its start, about 314 frames a round, the
            // second one radian ahead. The move comes before the physics step so that this step
            // already sees it.
            float x = -10.0f + i * 20 + 4 * std::sin(frame * 0.02f + static_cast<float>(i));
            platforms[i]->transform().SetPosition({x, 6});
        }
        PhysicsWorld::StepScene(*scene, 1.0f / 60.0f);
    }
};

void BM_LevelStep(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 120; ++i)
        level.Step(); // let the bodies spread out
    // Callbacks from the warm-up are dropped, and the allocation baseline is read only now, so
    // building the level and spreading the bodies are left out of both figures.
    level.contacts = 0;
    long before = g_allocations;
    for (auto _ : state)
        level.Step();
    // Call it only after the loop, when iterations() is the full count: 50 callbacks in 100 steps
    // show as 0.5.
    auto perStep = [&](double v) { return benchmark::Counter(v / static_cast<double>(state.iterations())); };
    state.counters["callbacks/step"] = perStep(static_cast<double>(level.contacts));
    state.counters["allocs/step"] = perStep(static_cast<double>(g_allocations - before));
}
BENCHMARK(BM_LevelStep)->Unit(benchmark::kMicrosecond);

// The same world against its bare Box2D step (BareWorld.h): step_per_bare - 1 is what our
// sync before the step and write-back and contact delivery after it add.
void BM_LevelStepAgainstBare(benchmark::State& state) {
    Level level;
    for (int i = 0; i < 120; ++i)
        level.Step();
    // Made after the warm-up, from a world whose bodies have already spread out.
    Bench::BareWorld bare(level.scene->GetFeature<PhysicsWorld>(), 1.0f / 60.0f);
    double ours = 0, plain = 0;
    // The two steps alternate, so a change in machine speed falls on both alike. The benchmark's
    // own time covers the pair; the counters tell them apart.
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        level.Step();
        ours += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        plain += bare.Step();
    }
    auto frames = static_cast<double>(state.iterations());
    state.counters["step_us"] = ours / frames * 1e6;
    state.counters["bare_box2d_us"] = plain / frames * 1e6;
    // With 30 us for ours and 20 us for the bare step this gives 1.5, half as much again.
    state.counters["step_per_bare"] = ours / plain;
}
BENCHMARK(BM_LevelStepAgainstBare)->Unit(benchmark::kMicrosecond)->Iterations(5000);

void BM_EmptySceneStep(benchmark::State& state) {
    Scene scene("Empty");
    // Objects without colliders or bodies, to show what a step costs when there is nothing to
    // simulate.
    for (int i = 0; i < 300; ++i)
        scene.CreateGameObject("plain");
    for (auto _ : state)
        PhysicsWorld::StepScene(scene, 1.0f / 60.0f);
}
BENCHMARK(BM_EmptySceneStep);

// The hero's three probes per frame, plus a crew tap query into a 3-slot buffer.
void BM_GroundHeadAndTapProbes(benchmark::State& state) {
    Level level;
    auto& world = level.scene->GetFeature<PhysicsWorld>();
    Collider2D* results[3] = {};
    float x = 0;
    long before = g_allocations;
    for (auto _ : state) {
        // Sweeps from -25 to 25 in about 5000 frames and starts over, so the probes meet changing
        // surroundings but stay inside the arena.
        x = x > 25 ? -25 : x + 0.01f;
        // Reaches down to y = -0.01, just into the floor's top at 0.
        benchmark::DoNotOptimize(world.OverlapCircle({x, 0.02f}, 0.03f));
        benchmark::DoNotOptimize(world.OverlapCircle({x, 1.0f}, 0.03f));
        benchmark::DoNotOptimize(world.OverlapCircle({x, 0.9f}, 0.03f));
        // The last argument must not exceed the length of results.
        benchmark::DoNotOptimize(world.OverlapCircleNonAlloc({x, 2}, 0.5f, results, 3));
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(g_allocations - before) /
                                                        static_cast<double>(state.iterations()));
}
BENCHMARK(BM_GroundHeadAndTapProbes);

} // namespace
