/*
 * Runs the generated event and clean-up systems against real contexts. The direction tests
 * register recorders on one entity, change its direction, tick the event systems and compare a
 * shared log, which shows both who was told and in what order. The last test chains small steps
 * with the real features to show that a flagged entity survives Execute and goes at Cleanup.
 */
#include "ecs/Systems.h"
#include "world/Contexts.h"
#include "world/GameCleanupSystems.h"
#include "world/GameEventSystems.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Gameplay::Game::ECS;

namespace {

// Logs its name and the whole part of x, then runs the optional hook. Logging comes first, so a
// hook that throws or removes the listener still leaves its entry.
struct Recorder : IDirectionListener {
    std::vector<std::string>& log;
    std::string name;
    std::function<void(GameEntity*)> inside;
    Recorder(std::vector<std::string>& l, std::string n) : log(l), name(std::move(n)) {}
    void OnDirection(GameEntity* e, Vector2 value) override {
        log.push_back(name + " " + std::to_string(int(value.x)));
        if (inside)
            inside(e);
    }
};

class DirectionEvents : public ::testing::Test {
protected:
    // Declared ahead of the systems and the entity because both are made from it, and members are
    // initialised in declaration order.
    Contexts contexts;
    GameEventSystems events{contexts};
    std::vector<std::string> log;
    GameEntity* e = contexts.game().CreateEntity();
    void Tick() { events.Execute(); }
};

} // namespace

TEST_F(DirectionEvents, EveryAddOrReplaceNotifiesEachRegistration) {
    // The entity stores plain pointers to these locals, so no tick may run once the test body has
    // ended.
    Recorder a(log, "a"), b(log, "b");
    e->AddDirectionListener(&a);
    e->AddDirectionListener(&b);
    e->AddDirectionListener(&a); // twice: told twice
    e->AddDirection({1, 0});
    Tick();
    e->ReplaceDirection({1, 0}); // the same value still counts
    Tick();
    Tick(); // nothing changed
    // The first two ticks each add a, b, a; the third adds nothing, giving six entries.
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "a 1", "a 1", "b 1", "a 1"}));
}

TEST_F(DirectionEvents, EntityWithoutListenersIsFilteredOut) {
    e->AddDirection({-1, 0});
    Tick();
    Recorder a(log, "a");
    e->AddDirectionListener(&a); // arrives after the event: nothing retroactive
    Tick();
    EXPECT_TRUE(log.empty());
}

TEST_F(DirectionEvents, ListenersChangingTheListDuringAnEvent) {
    Recorder a(log, "a"), b(log, "b"), late(log, "late");
    // Runs in the middle of the dispatch, so it changes the very list being worked through.
    a.inside = [&](GameEntity* entity) {
        entity->RemoveDirectionListener(&a, true);
        entity->AddDirectionListener(&late);
    };
    e->AddDirectionListener(&a);
    e->AddDirectionListener(&b);
    e->AddDirection({1, 0});
    Tick(); // a removes itself and adds late; b is still told, late not yet
    e->ReplaceDirection({-1, 0});
    Tick();
    // At the second event the list holds b and then late, hence that order.
    EXPECT_EQ(log, (std::vector<std::string>{"a 1", "b 1", "b -1", "late -1"}));
}

TEST_F(DirectionEvents, ListenerThatThrowsEndsTheStep) {
    Recorder a(log, "a"), b(log, "b");
    a.inside = [](GameEntity*) { throw std::runtime_error("listener"); };
    e->AddDirectionListener(&a);
    e->AddDirectionListener(&b);
    e->AddDirection({1, 0});
    // The exception passes out through Execute, and b, registered after a, is not told.
    EXPECT_THROW(Tick(), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"a 1"});
    // With the hook gone, a repeated delivery would be logged and not thrown, so the unchanged
    // size proves there was none.
    a.inside = nullptr;
    Tick(); // the failed batch was cleared
    EXPECT_EQ(log.size(), 1u);
}

namespace {

// Wraps a callable as a system, so a test can insert its own code at a chosen place in the order.
class Step : public Ecs::IExecuteSystem {
public:
    explicit Step(std::function<void()> f) : _f(std::move(f)) {}
    void Execute() override { _f(); }

private:
    std::function<void()> _f;
};

} // namespace

TEST(DestroyCleanup, FlaggedEntityIsDestroyedAtTheEndOfTheTick) {
    Contexts contexts;
    auto& game = contexts.game();
    GameEntity* doomed = game.CreateEntity();
    doomed->AddSpeed(1);
    bool aliveInLaterExecute = false;
    Ecs::Systems update;
    // Systems execute in the order they were added: the flag is set first and the second step then
    // looks at the entity within the same Execute.
    update.Add(std::make_shared<Step>([&] { doomed->isDestroy(true); }))
        .Add(std::make_shared<Step>([&] { aliveInLaterExecute = game.HasEntity(doomed); }))
        .Add(std::make_shared<GameEventSystems>(contexts))
        .Add(std::make_shared<GameCleanupSystems>(contexts));
    EXPECT_EQ(update.cleanupSystemsCount(), 2); // both features; only the clean-up one has members
    update.Execute();
    EXPECT_TRUE(aliveInLaterExecute);
    // Execute alone, even with the clean-up feature in the list, must not destroy anything.
    EXPECT_TRUE(game.HasEntity(doomed));
    update.Cleanup();
    EXPECT_FALSE(game.HasEntity(doomed));
    EXPECT_EQ(game.count(), 0);
    update.Cleanup(); // an empty group is fine
}
