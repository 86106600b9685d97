/*
 * Tests the context's bookkeeping: creating entities, keeping destroyed ones for reuse, resetting,
 * raising events and limiting the number of components. An entity becomes reusable once its last
 * owner releases it, and the context itself is one of those owners. Other tests check that entity
 * objects keep their address as storage grows, and that the context deletes what a supplied
 * factory made. The event list is also tested alone, with handlers that change it while it runs.
 */
#include "TestContext.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

using namespace EcsTest;

TEST(Context, CreatesEntitiesWithRisingCreationIndex) {
    TestContext context;
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    EXPECT_EQ(a->creationIndex(), 0);
    EXPECT_EQ(b->creationIndex(), 1);
    EXPECT_EQ(context.count(), 2);
    EXPECT_TRUE(context.HasEntity(a));
    std::vector<TestEntity*> all;
    context.GetEntities(all);
    EXPECT_EQ(all.size(), 2u);

    a->AddSpeed(1);
    a->Destroy();
    EXPECT_FALSE(context.HasEntity(a));
    EXPECT_EQ(context.count(), 1);
    EXPECT_EQ(context.reusableEntitiesCount(), 1);

    TestEntity* c = context.CreateEntity(); // the destroyed object comes back, empty
    EXPECT_EQ(c, a);
    // A reused object gets a fresh index: 0 and 1 were taken, so this is 2, and the index tells
    // its new life from the old one.
    EXPECT_EQ(c->creationIndex(), 2);
    EXPECT_FALSE(c->HasComponent(Speed));
}

TEST(Context, EntityHeldByAnOwnerIsNotReusedUntilReleased) {
    TestContext context;
    TestEntity* a = context.CreateEntity();
    // Only the address matters: owners are identified by pointer, so any object can serve as one.
    int owner = 0;
    a->Retain(&owner);
    a->Destroy();
    EXPECT_EQ(context.retainedEntitiesCount(), 1);
    EXPECT_NE(context.CreateEntity(), a);
    a->Release(&owner);
    EXPECT_EQ(context.retainedEntitiesCount(), 0);
    EXPECT_EQ(context.CreateEntity(), a);
}

TEST(Context, ResetDestroysAllAndRestartsTheCreationIndex) {
    TestContext context;
    auto& group = context.GetGroup(Ecs::Matcher::AllOf({Speed}));
    for (int i = 0; i < 3; ++i)
        context.CreateEntity()->AddSpeed(float(i));
    context.Reset();
    EXPECT_EQ(context.count(), 0);
    // The reference taken before the reset is still used here; the group stays and is merely
    // emptied.
    EXPECT_EQ(group.count(), 0);
    EXPECT_EQ(context.CreateEntity()->creationIndex(), 0);
}

TEST(Context, EventsAroundCreationAndDestruction) {
    TestContext context;
    std::vector<std::string> log;
    context.OnEntityCreated.Add([&](Ecs::Entity* e) { log.push_back("created " + e->ToString()); });
    context.OnEntityWillBeDestroyed.Add([&](Ecs::Entity* e) { log.push_back("will " + e->ToString()); });
    context.OnEntityDestroyed.Add([&](Ecs::Entity* e) { log.push_back("destroyed " + e->ToString()); });
    context.OnGroupCreated.Add([&](Ecs::GroupBase& g) { log.push_back("group " + g.ToString()); });
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    context.GetGroup(Ecs::Matcher::AllOf({Speed}));
    context.GetGroup(Ecs::Matcher::AllOf({Speed})); // cached: no second event
    e->Destroy();
    // Removed before the last creation, so that one must not appear in the log.
    context.RemoveAllEventHandlers();
    context.CreateEntity();
    // The entity still has its Speed when its destruction is announced and has lost it by the time
    // it is reported destroyed, so handlers that need component data must use the earlier event.
    EXPECT_EQ(log, (std::vector<std::string>{"created Entity_0()", "group Group(AllOf(Speed))",
                                             "will Entity_0(Speed)", "destroyed Entity_0()"}));
}

TEST(Event, HandlersMayChangeTheListWhileItRuns) {
    Ecs::Event<int> event;
    std::vector<std::string> log;
    // Captured by reference and filled in below, because the first handler has to remove one that
    // is added after it.
    Ecs::Event<int>::Token second = 0;
    const auto first = event.Add([&](int v) {
        log.push_back("first " + std::to_string(v));
        event.Remove(second);                                                  // not run in this round
        event.Add([&](int w) { log.push_back("late " + std::to_string(w)); }); // runs from the next
    });
    second = event.Add([&](int v) { log.push_back("second " + std::to_string(v)); });
    event.Invoke(1);
    event.Remove(first);
    // The first handler is gone and the second was removed in round one, so only "late" runs, with
    // 2.
    event.Invoke(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first 1", "late 2"}));
    EXPECT_EQ(event.Count(), 1);
    event.Clear();
    EXPECT_TRUE(event.Empty());
}

// What the context records of each row (creation index, owners, place in the live list) moves
// when rows grow; the entity objects never do.
TEST(Context, EntityObjectsSitWithinCacheLinesAndNeverMove) {
    TestContext context;
    const int owner = 0;
    std::vector<TestEntity*> first;
    for (int i = 0; i < 100; ++i) {
        first.push_back(context.CreateEntity());
        first.back()->AddSpeed(static_cast<float>(i));
        // An extra owner gives each row an owner record to carry along when the rows grow.
        first.back()->Retain(&owner);
    }
    for (int i = 0; i < 3000; ++i) // several more chunks and rows
        context.CreateEntity();
    for (int i = 0; i < 100; ++i) {
        TestEntity* e = first[static_cast<std::size_t>(i)];
        // The offset within a 64-byte line plus the object's size must not pass the end of the
        // line. A 32-byte object at offset 32 would just fit, while at offset 48 it would end at
        // 80 and fail.
        EXPECT_LE(reinterpret_cast<std::uintptr_t>(e) % 64 + sizeof(TestEntity), 64u);
        EXPECT_TRUE(context.HasEntity(e));
        EXPECT_EQ(e->speed(), static_cast<float>(i));
        EXPECT_EQ(e->creationIndex(), i);
        EXPECT_TRUE(e->IsRetainedBy(&owner));
        EXPECT_EQ(e->retainCount(), 2); // the context and the owner
    }
    for (TestEntity* e : first) {
        e->Destroy();
        EXPECT_FALSE(context.HasEntity(e));
        // Destroy alone leaves this owner's hold, so the entity becomes reusable only here. That
        // is why 100 are counted below.
        e->Release(&owner);
    }
    EXPECT_EQ(context.count(), 3000);
    EXPECT_EQ(context.reusableEntitiesCount(), 100);
}

namespace {
// Counts live objects, to show that each object the factory made is also deleted.
struct CountedEntity : TestEntity {
    static inline int alive = 0;
    CountedEntity() { ++alive; }
    ~CountedEntity() override { --alive; }
};
} // namespace

TEST(Context, GivenFactoryMakesTheObjectsAndTheContextDeletesThem) {
    int made = 0;
    {
        Ecs::Context<TestEntity> context(Total, 0, Info(), true, [&made] {
            ++made;
            return std::unique_ptr<Ecs::Entity>(new CountedEntity());
        });
        for (int i = 0; i < 20; ++i)
            context.CreateEntity()->AddSpeed(1);
        EXPECT_EQ(made, CountedEntity::alive);
        // At least 20, not exactly 20, because the context may make objects ahead of demand.
        EXPECT_GE(made, 20);
    }
    EXPECT_EQ(CountedEntity::alive, 0);
}

// Entities find their context through the component lanes, so a context without components
// still has one; a context of more components than an entity can count is refused.
TEST(Context, WithoutComponentsOrWithTooMany) {
    Ecs::Context<Ecs::Entity> bare(0, 0, Ecs::ContextInfo{"Bare", {}, {}});
    Ecs::Entity* e = bare.CreateEntity();
    EXPECT_EQ(&e->context(), &bare);
    EXPECT_EQ(e->totalComponents(), 0);
    // With no components even index 0 is out of range.
    EXPECT_THROW(e->AddComponent(0, &SharedMark), Ecs::ComponentTypeException);
    e->Destroy();
    EXPECT_EQ(bare.CreateEntity(), e);
    try {
        // One above the limit. The expected message names 65536, so the largest allowed count is
        // 65535.
        Ecs::Context<Ecs::Entity> huge(Ecs::ContextBase::MaxComponents + 1, 0,
                                       Ecs::ContextInfo{"Huge", {}, {}});
        ADD_FAILURE() << "a context of too many components was made";
    } catch (const Ecs::ComponentTypeException& x) {
        EXPECT_NE(std::string(x.what()).find("'Huge' has 65536 components"), std::string::npos) << x.what();
    }
}
