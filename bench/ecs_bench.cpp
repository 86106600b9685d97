// The ECS hot paths: entity churn, replacement seen by a reactive system, and group iteration.
// Each benchmark's name carries its entity count; items/s counts entities, so 1e9 / items/s is
// the time per entity.
//
// Beside the ECS runs sit packed-array baselines doing the same reads and writes on plain
// arrays, with nothing an ECS adds (no pools, groups, owners or virtual calls): the limit. After
// the runs a summary puts each workload's time per entity next to its baseline and its target.

#include "ecs/ReactiveSystem.h"
#include "world/Contexts.h"
#include "world/GameMatcher.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

using namespace Gameplay::Game::ECS;

namespace {

using Lookup = GameComponentsLookup;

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

// What a replacement seen by a reactive system must do at the least: write the value, note the
// entity once, then visit the noted entities that still have the component and forget them.
struct PackedCollector {
    std::vector<float> speed;
    std::vector<std::uint8_t> has;
    std::vector<std::uint8_t> collected;
    std::vector<std::uint32_t> list;
    float sum = 0;

    explicit PackedCollector(std::size_t count) : speed(count, 1), has(count, 1), collected(count, 0) {
        list.reserve(count);
    }
    void Collect(std::uint32_t i) {
        if (!collected[i]) {
            collected[i] = 1;
            list.push_back(i);
        }
    }
    void Tick() {
        for (std::uint32_t i : list) {
            collected[i] = 0;
            if (has[i])
                sum += speed[i];
        }
        list.clear();
    }
};

void PackedReplaceAndCollect(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    PackedCollector packed(count);
    float v = 0;
    for (auto _ : state) {
        v += 1;
        for (std::size_t i = 0; i < count; ++i) {
            packed.speed[i] = v;
            packed.Collect(static_cast<std::uint32_t>(i));
        }
        packed.Tick();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(packed.sum);
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(PackedReplaceAndCollect)->ArgName("entities")->Arg(1)->Arg(1000)->Arg(10000);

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

void PackedFourReplacesAndCollect(benchmark::State& state) {
    PackedCollector packed(1);
    std::vector<float> input(1), jumpSpeed(1);
    std::vector<Vector2> direction(1);
    float v = 0;
    for (auto _ : state) {
        v = -v + 1;
        input[0] = v;
        packed.Collect(0);
        packed.speed[0] = 5;
        packed.Collect(0);
        jumpSpeed[0] = 10;
        packed.Collect(0);
        direction[0] = {v, 0};
        packed.Collect(0);
        packed.Tick();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(packed.sum);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(PackedFourReplacesAndCollect)->ArgName("entities")->Arg(1);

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

Ecs::Group<GameEntity>& MakeGroupOf3(GameContext& game, int count) {
    auto& group = game.GetGroup(
        GameMatcher::AllOf({GameMatcher::Speed(), GameMatcher::JumpSpeed(), GameMatcher::Input()}));
    for (int i = 0; i < count; ++i) {
        GameEntity* e = game.CreateEntity();
        e->AddSpeed(float(i));
        e->AddJumpSpeed(2);
        e->AddInput(1);
    }
    return group;
}

// Through the group's packed columns: the way to read many entities.
void IterateGroupRead3(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Contexts contexts;
    auto& group = MakeGroupOf3(contexts.game(), count);
    for (auto _ : state) {
        const auto speed = group.Column<SpeedComponent>(Lookup::Speed);
        const auto input = group.Column<InputComponent>(Lookup::Input);
        const auto jumpSpeed = group.Column<JumpSpeedComponent>(Lookup::JumpSpeed);
        float sum = 0;
        for (std::size_t i = 0; i < speed.size(); ++i)
            sum += speed[i].Value * input[i].Value + jumpSpeed[i].Value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(IterateGroupRead3)->ArgName("entities")->Arg(10000);

// Entity by entity through the accessors, as a system over a handful of entities reads.
void IterateGroupEntitiesRead3(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    Contexts contexts;
    auto& group = MakeGroupOf3(contexts.game(), count);
    for (auto _ : state) {
        float sum = 0;
        for (GameEntity* e : group)
            sum += e->speed().Value * e->input().Value + e->jumpSpeed().Value;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(IterateGroupEntitiesRead3)->ArgName("entities")->Arg(10000);

void PackedRead3(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    std::vector<float> speed(count), input(count, 1), jumpSpeed(count, 2);
    for (std::size_t i = 0; i < count; ++i)
        speed[i] = float(i);
    for (auto _ : state) {
        float sum = 0;
        for (std::size_t i = 0; i < count; ++i)
            sum += speed[i] * input[i] + jumpSpeed[i];
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(PackedRead3)->ArgName("entities")->Arg(10000);

// The console output, then a table of each workload against its baseline and target. The best
// repetition (or median) counts: on a shared machine the others measure the neighbours.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Single runs, or only the medians when the runs are reported as aggregates.
            const bool single = run.run_type == Run::RT_Iteration;
            if (run.error_occurred || run.iterations == 0 || (!single && run.aggregate_name != "median"))
                continue;
            const auto colon = run.run_name.args.find(':');
            const double entities =
                colon == std::string::npos ? 1 : std::stod(run.run_name.args.substr(colon + 1));
            const double ns =
                run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9 / entities;
            const std::string name = run.run_name.str();
            auto [it, added] = _best.emplace(name, ns);
            if (!added)
                it->second = std::min(it->second, ns);
        }
    }

    void Finalize() override {
        struct Row {
            const char* workload;
            const char* ours;
            const char* baseline;
            double maxNs;    // target in ns per entity, or 0
            double maxRatio; // target as a ratio to the baseline, or 0 (both may be given)
        };
        static constexpr Row rows[] = {
            // The sweeps' time swings with the machine's state, the packed loop's with it: the
            // ratio is the check that holds in either state.
            {"one replace + collect", "ReplaceFloatAndCollect/entities:1",
             "PackedReplaceAndCollect/entities:1", 10, 0},
            {"replace + collect, 1,000", "ReplaceFloatAndCollect/entities:1000",
             "PackedReplaceAndCollect/entities:1000", 10, 2.0},
            {"replace + collect, 10,000", "ReplaceFloatAndCollect/entities:10000",
             "PackedReplaceAndCollect/entities:10000", 10, 2.0},
            {"four replaces + collect", "FourReplacesAndCollect/entities:1",
             "PackedFourReplacesAndCollect/entities:1", 40, 0},
            {"group of 3, read 3", "IterateGroupRead3/entities:10000", "PackedRead3/entities:10000", 0, 1.7},
        };
        std::FILE* out = stdout;
        std::fprintf(out, "\n%-28s %12s %12s %8s  %-18s %s\n", "workload", "ns/entity", "packed ns", "ratio",
                     "target", "");
        for (const Row& row : rows) {
            const auto ours = _best.find(row.ours);
            const auto base = _best.find(row.baseline);
            if (ours == _best.end() || base == _best.end())
                continue;
            const double ratio = ours->second / base->second;
            char target[40];
            const bool nsMet = row.maxNs <= 0 || ours->second <= row.maxNs;
            const bool ratioMet = row.maxRatio <= 0 || ratio <= row.maxRatio;
            if (row.maxNs > 0 && row.maxRatio > 0)
                std::snprintf(target, sizeof target, "<= %.0f ns, <= %.1fx", row.maxNs, row.maxRatio);
            else if (row.maxNs > 0)
                std::snprintf(target, sizeof target, "<= %.0f ns", row.maxNs);
            else
                std::snprintf(target, sizeof target, "<= %.1fx packed", row.maxRatio);
            const char* verdict = nsMet && ratioMet     ? "met"
                                  : !nsMet && !ratioMet ? "MISSED"
                                  : nsMet               ? "ratio MISSED"
                                                        : "ns MISSED";
            std::fprintf(out, "%-28s %12.2f %12.2f %7.2fx  %-18s %s\n", row.workload, ours->second,
                         base->second, ratio, target, verdict);
        }
        std::fflush(out);
    }

private:
    std::map<std::string, double> _best;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
