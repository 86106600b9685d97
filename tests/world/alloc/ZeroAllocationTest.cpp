/*
 * Checks that a steady stream of per-frame component writes costs no heap work once pools and
 * lists are warm. The first test shows that the counter sees both operator new and plain malloc,
 * which the second relies on. The second builds one player, runs the reactive, event and cleanup
 * systems over it, and compares counter readings taken around the measured frames. Run and
 * listener counts are checked as well, so systems that did nothing cannot pass as allocation-free.
 */
#include "MallocCounter.h"

#include "ecs/ReactiveSystem.h"
#include "ecs/Systems.h"
#include "world/Contexts.h"
#include "world/GameCleanupSystems.h"
#include "world/GameEventSystems.h"
#include "world/GameMatcher.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Gameplay::Game::ECS;

namespace {

// Watches what the player's per-frame writes touch, as the movement systems do.
class FrameChangesSystem : public Ecs::ReactiveSystem<GameEntity> {
public:
    explicit FrameChangesSystem(Contexts& contexts)
        : ReactiveSystem(contexts.game(),
                         {Ecs::Added(GameMatcher::Input()), Ecs::Added(GameMatcher::Speed()),
                          Ecs::Added(GameMatcher::JumpSpeed()), Ecs::Added(GameMatcher::Direction())}) {}
    int runs = 0;
    float sum = 0;

protected:
    bool Filter(GameEntity* e) override { return e->hasInput() && e->hasSpeed(); }
    void Execute(std::vector<GameEntity*>& entities) override {
        // Counts calls, not entities: four watched components change in a frame, yet the test
        // expects one run.
        ++runs;
        for (GameEntity* e : entities)
            sum += e->input().Value * e->speed().Value + e->jumpSpeed().Value;
    }
};

struct Facing : IDirectionListener {
    int told = 0;
    void OnDirection(GameEntity*, Vector2) override { ++told; }
};

} // namespace

TEST(ZeroAllocation, CounterSeesOperatorNewAndMalloc) {
    // The counters cover the whole process, so only differences between two readings mean
    // anything.
    const auto before = MallocCounter::Allocations();
    auto p = std::make_unique<int>(1);
    void* raw = std::malloc(8);
    std::free(raw);
    EXPECT_EQ(MallocCounter::Allocations() - before, 2u);
}

TEST(ZeroAllocation, ReplacingPerFrameComponentsAllocatesNothingAfterTheFirstRound) {
    Contexts contexts;
    GameContext& game = contexts.game();
    Facing facing;

    // The player entity as conversion builds it, and the groups the player systems keep.
    GameEntity* player = game.CreateEntity();
    player->isPlayer(true);
    player->AddDirectionListener(&facing);
    player->AddDirection({1, 0});
    player->AddAccelerationTimeAirborne(0.1f);
    player->AddAccelerationTimeGrounded(0.1f);
    player->AddSpeed(5);
    player->AddIce(2);
    player->AddInput(0); // from the first frame on
    player->AddJumpSpeed(10);
    game.GetGroup(GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::Animator(), GameMatcher::Input()}));
    game.GetGroup(GameMatcher::AllOf({GameMatcher::Input(), GameMatcher::Speed(), GameMatcher::JumpSpeed()}));

    auto changes = std::make_shared<FrameChangesSystem>(contexts);
    Ecs::Systems update;
    update.Add(changes)
        .Add(std::make_shared<GameEventSystems>(contexts))
        .Add(std::make_shared<GameCleanupSystems>(contexts));

    auto frame = [&](int i) {
        // Odd frames steer 1 and even ones -1, so input and direction differ from the frame
        // before.
        const float steer = (i % 2) ? 1.0f : -1.0f;
        player->ReplaceInput(steer);
        player->ReplaceSpeed(5.0f + float(i % 3));
        player->ReplaceJumpSpeed(10.0f);
        player->ReplaceDirection({steer, 0});
        update.Execute();
        update.Cleanup();
    };
    // Must stay ahead of the first counter readings, or warm-up allocations would be counted.
    frame(0); // the first round of replacements fills the pools and lists

    constexpr int Rounds = 10000;
    const auto allocationsBefore = MallocCounter::Allocations();
    const auto freesBefore = MallocCounter::Frees();
    for (int i = 1; i <= Rounds; ++i)
        frame(i);
    // Both differences are taken before the first EXPECT, so nothing the assertions allocate is
    // included.
    const auto allocations = MallocCounter::Allocations() - allocationsBefore;
    const auto frees = MallocCounter::Frees() - freesBefore;

    EXPECT_EQ(allocations, 0u);
    EXPECT_EQ(frees, 0u);
    // The warm-up frame counts too: 10000 + 1 = 10001.
    EXPECT_EQ(changes->runs, Rounds + 1);
    EXPECT_EQ(facing.told, Rounds + 1);
    EXPECT_EQ(game.inputEntity(), player);
}
