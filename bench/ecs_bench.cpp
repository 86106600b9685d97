// The ECS hot paths: entity churn, replacement seen by a reactive system, and group iteration.
// Each benchmark's name carries its entity count; items/s counts entities, so 1e9 / items/s is
// the time per entity.

#include "ecs/ReactiveSystem.h"
#include "world/Contexts.h"
#include "world/GameMatcher.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Gameplay::Game::ECS;

namespace {

// Collects additions (replacements included) of the watched components and touches each entity.
class CollectSystem : public Ecs::ReactiveSystem<GameEntity> {
public:
    CollectSystem(GameContext& game, std::initializer_list<Ecs::TriggerOnEvent> triggers)
        : ReactiveSystem(game, triggers) {}
    float sum = 0;

protected:
    bool Filter(GameEntity* e) override { return e->hasSpeed(); }
    void Execute(std::vector<GameEntity*>& entities) override {
        for (GameEntity* e : entities)
            sum += e->speed().Value;
    }
};

void Tick(CollectSystem& system) {
    static_cast<Ecs::IExecuteSystem&>(system).Execute();
}

void CreateDestroy3Components(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Contexts contexts;
    GameContext& game = contexts.game();
    game.GetGroup(GameMatcher::AllOf({GameMatcher::Speed(), GameMatcher::JumpSpeed(), GameMatcher::Input()}));
    std::vector<GameEntity*> entities(static_cast<std::size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            GameEntity* e = game.CreateEntity();
            e->AddSpeed(1);
            e->AddJumpSpeed(2);
            e->AddInput(0);
            entities[static_cast<std::size_t>(i)] = e;
        }
        for (GameEntity* e : entities)
            e->Destroy();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(CreateDestroy3Components)->ArgName("entities")->Arg(10000);

void ReplaceFloatAndCollect(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Contexts contexts;
    GameContext& game = contexts.game();
    CollectSystem system(game, {Ecs::Added(GameMatcher::Speed())});
    std::vector<GameEntity*> entities;
    for (int i = 0; i < count; ++i) {
        GameEntity* e = game.CreateEntity();
        e->AddSpeed(1);
        e->AddJumpSpeed(2);
        entities.push_back(e);
    }
    Tick(system);
    float v = 0;
    for (auto _ : state) {
        v += 1;
        for (GameEntity* e : entities)
            e->ReplaceSpeed(v);
        Tick(system);
    }
    benchmark::DoNotOptimize(system.sum);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(ReplaceFloatAndCollect)->ArgName("entities")->Arg(1)->Arg(1000)->Arg(10000);

void FourReplacesAndCollect(benchmark::State& state) {
    Contexts contexts;
    GameContext& game = contexts.game();
    CollectSystem system(game, {Ecs::Added(GameMatcher::Input()), Ecs::Added(GameMatcher::Speed()),
                                Ecs::Added(GameMatcher::JumpSpeed()), Ecs::Added(GameMatcher::Direction())});
    GameEntity* player = game.CreateEntity();
    player->isPlayer(true);
    player->AddInput(0);
    player->AddSpeed(5);
    player->AddJumpSpeed(10);
    player->AddDirection({1, 0});
    Tick(system);
    float v = 0;
    for (auto _ : state) {
        v = -v + 1;
        player->ReplaceInput(v);
        player->ReplaceSpeed(5);
        player->ReplaceJumpSpeed(10);
        player->ReplaceDirection({v, 0});
        Tick(system);
    }
    benchmark::DoNotOptimize(system.sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(FourReplacesAndCollect)->ArgName("entities")->Arg(1);

void IterateGroupRead2Write1(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Contexts contexts;
    GameContext& game = contexts.game();
    auto& group = game.GetGroup(
        GameMatcher::AllOf({GameMatcher::Speed(), GameMatcher::JumpSpeed(), GameMatcher::Input()}));
    for (int i = 0; i < count; ++i) {
        GameEntity* e = game.CreateEntity();
        e->AddSpeed(float(i));
        e->AddJumpSpeed(2);
        e->AddInput(0);
    }
    for (auto _ : state) {
        // Writing with Replace keeps every group and collector informed, as the game writes.
        for (GameEntity* e : group)
            e->ReplaceInput(e->speed().Value * 0.5f + e->jumpSpeed().Value);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(IterateGroupRead2Write1)->ArgName("entities")->Arg(10000);

void IterateGroupRead3(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Contexts contexts;
    GameContext& game = contexts.game();
    auto& group = game.GetGroup(
        GameMatcher::AllOf({GameMatcher::Speed(), GameMatcher::JumpSpeed(), GameMatcher::Input()}));
    for (int i = 0; i < count; ++i) {
        GameEntity* e = game.CreateEntity();
        e->AddSpeed(float(i));
        e->AddJumpSpeed(2);
        e->AddInput(1);
    }
    for (auto _ : state) {
        float sum = 0;
        for (GameEntity* e : group)
            sum += e->speed().Value * e->input().Value + e->jumpSpeed().Value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(IterateGroupRead3)->ArgName("entities")->Arg(10000);

} // namespace
