/*
 * Tests collectors, which gather entities when a watched group changes, and reactive systems,
 * which filter what was gathered and pass it to Execute. The main concern is ownership: a
 * collector or running system retains its entities, so a destroyed one can't be reused until it is
 * let go. Many tests therefore compare retain counts, or check whether CreateEntity returns the
 * same pointer. The small systems in between record their runs, throw, change entities while
 * filtering or destroy them while executing.
 */
#include "TestContext.h"

#include "ecs/ReactiveSystem.h"

#include <gtest/gtest.h>

using namespace EcsTest;
using Ecs::Matcher;

namespace {

// Turns the gathered entities into creation indices, which makes the expected list readable: in a
// new context the first two entities are 0 and 1.
std::vector<int> Collected(const Ecs::Collector& c) {
    std::vector<int> out;
    for (TestEntity* e : c.CollectedEntities<TestEntity>())
        out.push_back(e->creationIndex());
    return out;
}

} // namespace

TEST(Collector, GathersOnItsEventOnly) {
    struct Case {
        Ecs::GroupEvent event;
        bool onAdd, onReplace, onRemove;
    };
    const Case cases[] = {
        {Ecs::GroupEvent::Added, true, true, false},
        {Ecs::GroupEvent::Removed, false, true, true},
        {Ecs::GroupEvent::AddedOrRemoved, true, true, true},
    };
    for (const auto& c : cases) {
        TestContext context;
        auto collector = context.CreateCollector({{Matcher::AllOf({Speed}), c.event}});
        TestEntity* e = context.CreateEntity();
        // Elements of a braced list are evaluated left to right, so the three steps act on one
        // entity in sequence. Clearing before the second and third steps makes a count of 1 come
        // from that step alone.
        const bool results[] = {
            (e->AddSpeed(1), collector->count() == 1),
            (collector->ClearCollectedEntities(), e->ReplaceSpeed(2), collector->count() == 1),
            (collector->ClearCollectedEntities(), e->RemoveComponent(Speed), collector->count() == 1)};
        EXPECT_EQ(results[0], c.onAdd) << int(c.event);
        EXPECT_EQ(results[1], c.onReplace) << int(c.event);
        EXPECT_EQ(results[2], c.onRemove) << int(c.event);
    }
}

TEST(Collector, GathersEachEntityOnceAndRetainsIt) {
    TestContext context;
    auto collector = context.CreateCollector(Matcher::AllOf({Speed})); // a bare matcher watches additions
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    a->AddSpeed(1);
    b->AddSpeed(1);
    a->ReplaceSpeed(2);
    a->ReplaceSpeed(3);
    // Entity 0 changed three times in all but is listed once, in its first place.
    EXPECT_EQ(Collected(*collector), (std::vector<int>{0, 1}));
    EXPECT_TRUE(a->IsRetainedBy(collector.get()));

    a->Destroy(); // still collected, so not handed out again
    // The new entity has to be another object, because the collector still holds the destroyed
    // one. After the clear below, the next creation gets it back.
    EXPECT_NE(context.CreateEntity(), a);
    collector->ClearCollectedEntities();
    EXPECT_EQ(collector->count(), 0);
    EXPECT_EQ(context.CreateEntity(), a);
}

TEST(Collector, StopsWhenHandlersAreRemovedOrDeactivated) {
    TestContext context;
    auto collector = context.CreateCollector(Matcher::AllOf({Speed}));
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    collector->Deactivate();
    // Deactivating also drops what was already gathered, not just later events.
    EXPECT_EQ(collector->count(), 0);
    e->ReplaceSpeed(2);
    EXPECT_EQ(collector->count(), 0);
    collector->Activate();
    e->ReplaceSpeed(3);
    EXPECT_EQ(collector->count(), 1);
    collector->ClearCollectedEntities();

    context.RemoveAllEventHandlers();
    e->ReplaceSpeed(4);
    EXPECT_EQ(collector->count(), 0);
    // A new collector on the same (cached) group works as before.
    auto fresh = context.CreateCollector(Matcher::AllOf({Speed}));
    e->ReplaceSpeed(5);
    EXPECT_EQ(fresh->count(), 1);
}

TEST(Collector, OutlivingItsContextIsHarmless) {
    // Declared outside the block so that the context is destroyed first, while the collector still
    // has an entity gathered. The reset then runs the collector's destructor with the context
    // already gone.
    std::unique_ptr<Ecs::Collector> collector;
    {
        TestContext context;
        collector = context.CreateCollector(Matcher::AllOf({Speed}));
        context.CreateEntity()->AddSpeed(1);
    }
    collector.reset();
}

namespace {

// Reacts to added speeds and records the speeds of each run. The flags make it throw from the
// filter or from Execute, to test the clean-up after either.
class SpeedSystem : public Ecs::ReactiveSystem<TestEntity> {
public:
    explicit SpeedSystem(TestContext& context)
        : ReactiveSystem(context, {Ecs::Added(Matcher::AllOf({Speed}))}) {}

    std::vector<std::vector<float>> runs;
    bool held = true;
    bool throwInside = false;
    bool throwInFilterAt13 = false;

protected:
    bool Filter(TestEntity* e) override {
        if (throwInFilterAt13 && e->speed() == 13)
            throw std::runtime_error("filter");
        // Presence is tested first because a gathered entity may have lost its Speed since, for
        // example by being destroyed. The throwing branch above reads the speed without that test,
        // so it needs entities that still have one.
        return e->HasComponent(Speed) && e->speed() >= 0;
    }
    void Execute(std::vector<TestEntity*>& entities) override {
        std::vector<float> run;
        for (TestEntity* e : entities) {
            run.push_back(e->speed());
            // Stays false once any entity is found that the system does not retain during the run.
            held = held && e->IsRetainedBy(this);
        }
        // Recorded before the throw, so a failing run is still listed.
        runs.push_back(run);
        if (throwInside)
            throw std::runtime_error("inside");
    }
};

} // namespace

TEST(ReactiveSystem, ExecutesOnFilteredCollectedEntitiesAndClears) {
    TestContext context;
    SpeedSystem system(context);
    // The Execute that takes a list hides the one without arguments in SpeedSystem, so the tests
    // call it through the interface.
    Ecs::IExecuteSystem& tick = system;
    tick.Execute(); // nothing gathered: no run
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    TestEntity* gone = context.CreateEntity();
    a->AddSpeed(1);
    b->AddSpeed(-1); // filtered out
    gone->AddSpeed(5);
    gone->Destroy(); // collected, but no longer passes the filter
    tick.Execute();
    tick.Execute(); // cleared by the first run
    a->ReplaceSpeed(2);
    tick.Execute();
    // The first run sees only a, since b has a negative speed and the third entity was destroyed.
    // The next tick has nothing to do, and the replacement then gives a run with 2.
    EXPECT_EQ(system.runs, (std::vector<std::vector<float>>{{1}, {2}}));
    EXPECT_TRUE(system.held);
    EXPECT_FALSE(a->IsRetainedBy(&system));
}

TEST(ReactiveSystem, ReleasesItsEntitiesWhenExecuteThrows) {
    TestContext context;
    SpeedSystem system(context);
    system.throwInside = true;
    TestEntity* a = context.CreateEntity();
    a->AddSpeed(1);
    EXPECT_THROW(static_cast<Ecs::IExecuteSystem&>(system).Execute(), std::runtime_error);
    EXPECT_EQ(a->retainCount(), 2); // the context and the group of Speed
    a->Destroy();
    // Getting the same object back shows that the failed run left no hold on it.
    EXPECT_EQ(context.CreateEntity(), a);
}

TEST(ReactiveSystem, FilterThatThrowsLeavesNoEntityHeld) {
    TestContext context;
    SpeedSystem system(context);
    system.throwInFilterAt13 = true;
    std::vector<TestEntity*> entities;
    // The failing value sits in the middle, so there is one entity on each side of it. All three
    // must be released, whichever stage they had reached.
    for (float v : {1.0f, 13.0f, 2.0f}) {
        entities.push_back(context.CreateEntity());
        entities.back()->AddSpeed(v);
    }
    EXPECT_THROW(static_cast<Ecs::IExecuteSystem&>(system).Execute(), std::runtime_error);
    EXPECT_EQ(system.collector().count(), 0);
    for (TestEntity* e : entities)
        EXPECT_EQ(e->retainCount(), 2) << e->ToString(); // the context and the group of Speed
    EXPECT_TRUE(system.runs.empty());
}

TEST(ReactiveSystem, DeactivatedSystemCollectsNothing) {
    TestContext context;
    SpeedSystem system(context);
    system.Deactivate();
    // Added while inactive, so it is not gathered. The second entity is gathered after Activate
    // but dropped by Clear, which leaves Execute nothing to pass on.
    context.CreateEntity()->AddSpeed(1);
    static_cast<Ecs::IExecuteSystem&>(system).Execute();
    system.Activate();
    context.CreateEntity()->AddSpeed(2);
    system.Clear();
    static_cast<Ecs::IExecuteSystem&>(system).Execute();
    EXPECT_TRUE(system.runs.empty());
}

namespace {

// Its filter, on meeting the entity `trigger`, replaces the speed of `target`.
class MeddlingSystem : public Ecs::ReactiveSystem<TestEntity> {
public:
    explicit MeddlingSystem(TestContext& context)
        : ReactiveSystem(context, {Ecs::Added(Matcher::AllOf({Speed}))}) {}
    TestEntity* trigger = nullptr;
    TestEntity* target = nullptr;
    std::vector<std::vector<float>> runs;

protected:
    bool Filter(TestEntity* e) override {
        // With no target set the filter changes nothing. The replacement raises group events in
        // the middle of filtering, so the collector gathers while its own contents are being
        // handed over.
        if (e == trigger && target)
            target->ReplaceSpeed(target->speed() + 100);
        return true;
    }
    void Execute(std::vector<TestEntity*>& entities) override {
        std::vector<float> run;
        for (TestEntity* e : entities)
            run.push_back(e->speed());
        runs.push_back(run);
    }
};

} // namespace

TEST(ReactiveSystem, EntityChangedWhileFilteringIsCollectedForTheNextRun) {
    for (bool earlier : {true, false}) {
        TestContext context;
        MeddlingSystem system(context);
        TestEntity* a = context.CreateEntity();
        TestEntity* b = context.CreateEntity();
        a->AddSpeed(1);
        b->AddSpeed(2);
        // a's change comes after a was handed over, b's before b was.
        system.trigger = earlier ? b : a;
        system.target = earlier ? a : b;
        // With b as trigger, a has already been taken when it goes from 1 to 101, so it is
        // gathered again and runs alone next time. The first run already shows 101 because speeds
        // are read after filtering. With a as trigger, b is still waiting when it goes from 2 to
        // 102, so it runs once. The third call must add nothing.
        static_cast<Ecs::IExecuteSystem&>(system).Execute();
        static_cast<Ecs::IExecuteSystem&>(system).Execute();
        static_cast<Ecs::IExecuteSystem&>(system).Execute();
        if (earlier)
            EXPECT_EQ(system.runs, (std::vector<std::vector<float>>{{101, 2}, {101}}));
        else
            EXPECT_EQ(system.runs, (std::vector<std::vector<float>>{{1, 102}}));
        EXPECT_EQ(a->retainCount(), 2); // the context and the group of Speed
        EXPECT_EQ(b->retainCount(), 2);
    }
}

TEST(Collector, HoldsWhatItGatheredBesideTheListedOwners) {
    // The collector's hold is counted without being listed: listed owners (the context, groups)
    // come and go around it, in any order, and the count and the answers stay right.
    TestContext context;
    auto collector = context.CreateCollector({{Matcher::AllOf({Speed}), Ecs::GroupEvent::AddedOrRemoved}});
    auto& both = context.GetGroup(Matcher::AllOf({Speed, Position}));
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    e->AddPosition(1, 2);
    EXPECT_EQ(e->retainCount(), 4); // the context, both groups and the collector
    EXPECT_TRUE(e->IsRetainedBy(collector.get()));
    EXPECT_TRUE(e->IsRetainedBy(&both));
    e->RemoveComponent(Speed); // both groups let go; the collector gathers the removal too
    // Left are the context and the collector.
    EXPECT_EQ(e->retainCount(), 2);
    EXPECT_TRUE(e->IsRetainedBy(collector.get()));
    EXPECT_FALSE(e->IsRetainedBy(&both));
    e->Destroy();
    // Destroying removes the context's hold, so the collector is the last owner.
    EXPECT_EQ(e->retainCount(), 1);
    EXPECT_NE(context.CreateEntity(), e); // still held: not handed out again
    collector->ClearCollectedEntities();
    EXPECT_FALSE(e->IsRetainedBy(collector.get()));
    EXPECT_EQ(context.CreateEntity(), e);
}

namespace {

// Destroys what it is handed, and checks the context does not hand it out again meanwhile.
class DestroyingSystem : public Ecs::ReactiveSystem<TestEntity> {
public:
    explicit DestroyingSystem(TestContext& context)
        : ReactiveSystem(context, {Ecs::Added(Matcher::AllOf({Speed}))}), _context(context) {}
    std::vector<TestEntity*> madeDuringRun;

protected:
    bool Filter(TestEntity*) override { return true; }
    void Execute(std::vector<TestEntity*>& entities) override {
        for (TestEntity* e : entities) {
            e->Destroy();
            EXPECT_TRUE(e->IsRetainedBy(this));
            EXPECT_EQ(e->retainCount(), 1); // only the system now
            // Created while the destroyed entity is still held by the system, so the context has
            // to supply a different object. It gets no Speed, so the system does not gather it.
            madeDuringRun.push_back(_context.CreateEntity());
        }
    }

private:
    TestContext& _context;
};

} // namespace

TEST(ReactiveSystem, EntityDestroyedWhileHandedOverIsReusedOnlyAfterTheRun) {
    TestContext context;
    DestroyingSystem system(context);
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    a->AddSpeed(1);
    b->AddSpeed(2);
    static_cast<Ecs::IExecuteSystem&>(system).Execute();
    for (TestEntity* made : system.madeDuringRun) {
        EXPECT_NE(made, a);
        EXPECT_NE(made, b);
    }
    EXPECT_EQ(a->retainCount(), 0);
    EXPECT_FALSE(a->IsRetainedBy(&system));
    // Both destroyed entities become reusable once the run lets go of them. Which one comes back
    // first is left open below.
    EXPECT_EQ(context.reusableEntitiesCount(), 2);
    EXPECT_EQ(context.retainedEntitiesCount(), 0);
    TestEntity* next = context.CreateEntity();
    EXPECT_TRUE(next == a || next == b);
}
