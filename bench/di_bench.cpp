// Costs of the container on the per-frame paths: ticking roles, firing signals and
// spawning from a memory pool (which must not allocate once the pool is big enough).

#include "di/DiContainer.h"
#include "di/MonoMemoryPool.h"
#include "di/SignalBus.h"
#include "engine/Scene.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

struct Counter : Di::ITickable {
    // DoNotOptimize makes the new count observable, so the compiler can't drop the increment and
    // leave nothing to measure.
    void Tick() override { benchmark::DoNotOptimize(++ticks); }
    int ticks = 0;
};

void BM_TickHundredTickables(benchmark::State& state) {
    Di::DiContainer c;
    // Each binding gets its own id, "0" to "99", which tells the hundred bindings of one interface
    // apart.
    for (int i = 0; i < 100; ++i)
        c.Bind<Di::ITickable>().WithId(std::to_string(i)).FromInstance(std::make_shared<Counter>());
    c.BuildRoots();
    for (auto _ : state)
        c.Tick();
}
BENCHMARK(BM_TickHundredTickables);

struct Signal {
    int value;
};

void BM_FireSignalToTenHandlers(benchmark::State& state) {
    Di::SignalBus bus;
    bus.DeclareSignal<Signal>();
    int sum = 0;
    // Every handler adds to the same captured sum, so one Fire of value 1 raises it by 10.
    for (int i = 0; i < 10; ++i)
        bus.Subscribe<Signal>([&sum](const Signal& s) { sum += s.value; });
    for (auto _ : state)
        bus.Fire(Signal{1});
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FireSignalToTenHandlers);

void BM_ResolveIdBoundSingle(benchmark::State& state) {
    Di::DiContainer c;
    for (int i = 0; i < 50; ++i)
        c.Bind<int>().WithId("n" + std::to_string(i)).FromInstance(i);
    for (auto _ : state)
        benchmark::DoNotOptimize(c.Resolve<int>("n25"));
}
BENCHMARK(BM_ResolveIdBoundSingle);

class Item : public Engine::Component {
public:
    // The float is the argument given to Spawn; writing it here replaces the speed left from an
    // item's previous use.
    class Pool : public Di::MonoMemoryPool<Item, float> {
    protected:
        void Reinitialize(float speed, Item& item) override { item.speed = speed; }
    };
    float speed = 0;
};

void BM_PoolSpawnDespawn(benchmark::State& state) {
    // Declared before the container, so it is destroyed after it; the container is handed only its
    // address.
    Engine::Scene scene("Bench");
    Di::DiContainer c;
    c.SetScene(&scene);
    Di::BindMemoryPool<Item::Pool>(c).WithInitialSize(30).FromMaker(
        [](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            Engine::GameObject& go = s.CreateGameObject("Item", parent);
            go.AddComponent<Item>();
            return go;
        });
    auto& pool = c.Resolve<Item::Pool>();
    // Each item goes back before the next Spawn, so at most one of the 30 is out at a time.
    for (auto _ : state) {
        Item& item = pool.Spawn(2.0f);
        pool.Despawn(item);
    }
    // A figure above 30 would mean the pool grew although one item at a time was enough.
    state.counters["items"] = static_cast<double>(pool.NumTotal());
}
BENCHMARK(BM_PoolSpawnDespawn);

} // namespace
