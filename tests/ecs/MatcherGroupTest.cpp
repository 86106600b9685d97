/*
 * Checks that matchers compare and test entities by their sets of indices, then that the groups a
 * context builds from them stay right as components come, change and go. The group tests each make
 * a context, take groups from it, change entities through their accessors and then look at
 * membership, event order, collectors or packed columns. Handlers are subscribed before the
 * changes they should hear. Columns are compared with the entities by address, so a stale or
 * misplaced row shows up even where the values happen to agree.
 */
#include "TestContext.h"

#include <gtest/gtest.h>

using namespace EcsTest;
using Ecs::Matcher;

TEST(Matcher, EqualByValueWhateverTheOrder) {
    EXPECT_EQ(Matcher::AllOf({Speed, Position}), Matcher::AllOf({Position, Speed, Speed}));
    // A matcher can be built from other matchers: two inputs of one index each merge into a single
    // all-of set, here {1} and {0} into {0, 1}.
    EXPECT_EQ(Matcher::AllOf({Matcher::AllOf({Position}), Matcher::AllOf({Speed})}),
              Matcher::AllOf({Speed, Position}));
    // The kind of set counts as well as the indices in it, and an added none-of set is enough to
    // make two matchers differ.
    EXPECT_FALSE(Matcher::AllOf({Speed}) == Matcher::AnyOf({Speed}));
    EXPECT_FALSE(Matcher::AllOf({Speed}) == Matcher::AllOf({Speed}).NoneOf({Mark}));
    // An input matcher holding two indices is refused, even though its set would fit into the
    // outer one.
    EXPECT_THROW(Matcher::AllOf({Matcher::AllOf({Position, Speed})}), Ecs::MatcherException);
    // indices() joins the three sets in ascending order: Speed (1) comes from the all-of set, yet
    // Position (0) from the any-of set stands before it.
    EXPECT_EQ(Matcher::AllOf({Speed}).AndAnyOf({Position, Mark}).NoneOf({Unused}).indices(),
              (std::vector<int>{Position, Speed, Mark, Unused}));
}

TEST(Matcher, MatchesTable) {
    // Each row holds a matcher and the answers expected for an entity with Position and Speed and
    // for one with Mark alone. For example, AnyOf({Position, Mark}).NoneOf({Speed}) refuses the
    // first, whose Speed outweighs its Position, and accepts the second.
    struct Case {
        Matcher matcher;
        bool withPositionAndSpeed;
        bool withMarkOnly;
    };
    const Case cases[] = {
        {Matcher::AllOf({Position, Speed}), true, false},
        {Matcher::AllOf({Position, Mark}), false, false},
        {Matcher::AnyOf({Speed, Mark}), true, true},
        {Matcher::AllOf({Position}).NoneOf({Speed}), false, false},
        {Matcher::AnyOf({Position, Mark}).NoneOf({Speed}), false, true},
        {Matcher::AllOf({Position}).AndAnyOf({Mark, Speed}), true, false},
    };
    TestContext context;
    TestEntity* both = context.CreateEntity();
    both->AddPosition(0, 0);
    both->AddSpeed(1);
    TestEntity* mark = context.CreateEntity();
    mark->AddComponent(Mark, &SharedMark);
    for (const auto& c : cases) {
        // The rows are const, so a copy takes the component names. They serve the failure text,
        // while the matcher under test stays as it was built.
        auto named = c.matcher;
        named.SetComponentNames(context.contextInfo().componentNames);
        EXPECT_EQ(c.matcher.Matches(*both), c.withPositionAndSpeed) << named.ToString();
        EXPECT_EQ(c.matcher.Matches(*mark), c.withMarkOnly) << named.ToString();
    }
    mark->RemoveComponent(Mark);
}

TEST(Group, SharedPerMatcherAndKeptUpToDate) {
    TestContext context;
    TestEntity* early = context.CreateEntity();
    early->AddSpeed(1);
    auto& group = context.GetGroup(Matcher::AllOf({Speed}));
    // Groups are found by the value of their matcher: the doubled index makes an equal matcher, so
    // the same object comes back and not a second group.
    EXPECT_EQ(&group, &context.GetGroup(Matcher::AllOf({Speed, Speed})));
    EXPECT_EQ(group.count(), 1); // filled with what existed before
    TestEntity* late = context.CreateEntity();
    late->AddSpeed(2);
    EXPECT_TRUE(group.ContainsEntity(late));
    late->RemoveComponent(Speed);
    EXPECT_FALSE(group.ContainsEntity(late));
    late->AddSpeed(3);
    // Destruction has to take the entity out just as removing the component did, or the group
    // would go on listing an entity that is gone.
    late->Destroy();
    EXPECT_FALSE(group.ContainsEntity(late));
    EXPECT_EQ(group.GetSingleEntity(), early);
    // The buffer starts with two null slots to prove that the call replaces old contents and size:
    // one entry must be left, not three.
    std::vector<TestEntity*> buffer{nullptr, nullptr};
    group.GetEntities(buffer);
    EXPECT_EQ(buffer, std::vector<TestEntity*>{early});
    EXPECT_EQ(group.matcher().ToString(), "AllOf(Speed)");
}

TEST(Group, SingleEntityOfMoreThanOneIsAnError) {
    TestContext context;
    auto& group = context.GetGroup(Matcher::AllOf({Speed}));
    // An empty group answers with null and does not throw, so callers have to check the result;
    // more than one member is the case that throws.
    EXPECT_EQ(group.GetSingleEntity(), nullptr);
    context.CreateEntity()->AddSpeed(1);
    context.CreateEntity()->AddSpeed(2);
    try {
        group.GetSingleEntity();
        // Reached when nothing was thrown; without it a missing exception would let the test pass.
        FAIL();
    } catch (const Ecs::GroupSingleEntityException& e) {
        EXPECT_EQ(e.Message(), "Cannot take the single entity of Group(AllOf(Speed)): it holds 2 entities.");
    }
}

// The entity stays a member throughout a replacement, so "removed 1" is logged with "in". In a
// real removal membership ends before the handler runs, hence "removed 2 out". A removal handler
// can tell the two apart by asking ContainsEntity.
TEST(Group, ReplacementIsRemovalThenAdditionThenUpdate) {
    TestContext context;
    auto& group = context.GetGroup(Matcher::AllOf({Speed}));
    std::vector<std::string> log;
    // The cast holds because the matcher names Speed alone, so the components these handlers
    // receive are SpeedComponents.
    auto value = [](Ecs::IComponent* c) {
        return std::to_string(int(static_cast<SpeedComponent*>(c)->value));
    };
    group.OnEntityAdded.Add([&](Ecs::GroupBase& g, Ecs::Entity* e, int, Ecs::IComponent* c) {
        log.push_back("added " + value(c) + (g.ContainsEntity(e) ? " in" : " out"));
    });
    group.OnEntityRemoved.Add([&](Ecs::GroupBase& g, Ecs::Entity* e, int, Ecs::IComponent* c) {
        log.push_back("removed " + value(c) + (g.ContainsEntity(e) ? " in" : " out"));
    });
    group.OnEntityUpdated.Add(
        [&](Ecs::GroupBase&, Ecs::Entity*, int, Ecs::IComponent* p, Ecs::IComponent* n) {
            // Both objects must still hold their own values here: the previous one reads 1 and the
            // new one 2, so the old object cannot be refilled before the handlers have run.
            log.push_back("updated " + value(p) + "->" + value(n));
        });
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    e->ReplaceSpeed(2);
    e->AddPosition(0, 0); // not an index the group looks at
    e->RemoveComponent(Speed);
    EXPECT_EQ(log, (std::vector<std::string>{"added 1 in", "removed 1 in", "added 2 in", "updated 1->2",
                                             "removed 2 out"}));
}

// The earliest a handler can subscribe is when the context announces the new group; the
// replacements after that take the path with handlers.
TEST(Group, HandlerSubscribedAsTheGroupIsAnnouncedHearsReplacements) {
    TestContext context;
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    int updates = 0;
    context.OnGroupCreated.Add([&](Ecs::GroupBase& g) {
        g.OnEntityUpdated.Add(
            [&](Ecs::GroupBase&, Ecs::Entity*, int, Ecs::IComponent*, Ecs::IComponent*) { ++updates; });
    });
    auto& group = context.GetGroup(Matcher::AllOf({Speed}));
    auto collector = context.CreateCollector(Matcher::AllOf({Speed}));
    e->ReplaceSpeed(2);
    // Exactly one, because the collector's equal matcher leads to the group that already exists. A
    // second group would be announced too, get its own handler and bring the count to 2.
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(group.Column<SpeedComponent>(Speed)[0].value, 2);
    EXPECT_EQ(collector->count(), 1);
}

TEST(Group, HandlerSeesEveryGroupAlreadyUpdated) {
    TestContext context;
    auto& speeds = context.GetGroup(Matcher::AllOf({Speed}));
    auto& noSpeeds = context.GetGroup(Matcher::AllOf({Position}).NoneOf({Speed}));
    // Starts as false so that a handler that never runs fails the test as well. The second group
    // must have dropped the entity before the first group's handler is called, although it was
    // created later.
    bool consistent = false;
    speeds.OnEntityAdded.Add([&](Ecs::GroupBase&, Ecs::Entity* e, int, Ecs::IComponent*) {
        consistent = !noSpeeds.ContainsEntity(e);
    });
    TestEntity* e = context.CreateEntity();
    e->AddPosition(0, 0);
    EXPECT_TRUE(noSpeeds.ContainsEntity(e));
    e->AddSpeed(1);
    EXPECT_TRUE(consistent);
}

namespace {

// Every packed column of the group holds, at each position, the component of the entity at the
// same position of the entity list.
void ExpectColumnsFollowEntities(const Ecs::Group<TestEntity>& group) {
    // The group passed in has to require both Speed and Position, since a column exists just for
    // required indices.
    const auto speeds = group.Column<SpeedComponent>(Speed);
    const auto positions = group.Column<PositionComponent>(Position);
    const auto entities = group.GetEntities();
    // A fatal check leaves this helper at once, which keeps the loop below from indexing past the
    // end of a shorter column.
    ASSERT_EQ(speeds.size(), entities.size());
    ASSERT_EQ(positions.size(), entities.size());
    for (std::size_t i = 0; i < entities.size(); ++i) {
        // Addresses are compared, not values: the column element has to be the very object the
        // entity hands out. Two entities with equal speeds would hide a swapped row otherwise.
        EXPECT_EQ(&speeds[i], &entities[i]->Get<SpeedComponent>(Speed)) << entities[i]->ToString();
        EXPECT_EQ(&positions[i], &entities[i]->Get<PositionComponent>(Position)) << entities[i]->ToString();
    }
}

} // namespace

TEST(Group, ColumnsFollowAdditionsReplacementsRemovalsAndDestruction) {
    TestContext context;
    std::vector<TestEntity*> early;
    for (int i = 0; i < 5; ++i) {
        early.push_back(context.CreateEntity());
        early.back()->AddSpeed(float(i));
        early.back()->AddPosition(float(i), 0);
    }
    // Made after its first entities and before the rest, so both ways in are covered.
    auto& group = context.GetGroup(Matcher::AllOf({Speed, Position}).NoneOf({Mark}));
    ExpectColumnsFollowEntities(group);
    for (int i = 0; i < 40; ++i) { // past the first rows and chunks the context makes
        TestEntity* e = context.CreateEntity();
        // Position comes first here and Speed came first above, so an entity is completed for the
        // group by either component.
        e->AddPosition(0, float(i));
        e->AddSpeed(float(i));
    }
    ExpectColumnsFollowEntities(group);

    early[1]->ReplaceSpeed(10);
    early[2]->RemoveComponent(Speed);              // leaves from the middle
    early[3]->AddComponent(Mark, &SharedMark);     // leaves by a none-of index
    early[0]->Destroy();                           // leaves with every component
    early[4]->ReplaceComponent(Position, nullptr); // a replacement by nothing is a removal
    ExpectColumnsFollowEntities(group);
    // 5 early entities and 40 later ones make 45; four of the early ones have left, one by each
    // way out, and early[1] remains.
    EXPECT_EQ(group.count(), 41);
    EXPECT_EQ(group.Column<SpeedComponent>(Speed).size(), 41u);

    early[2]->AddSpeed(7); // back in
    ExpectColumnsFollowEntities(group);
    float sum = 0;
    for (const SpeedComponent& s : group.Column<SpeedComponent>(Speed))
        sum += s.value;
    // early[1] gives 10, early[2] gives 7 and the later ones 0 + 1 + ... + 39 = 780, so 797 in
    // all. A row left behind by a departed entity would change the sum.
    EXPECT_EQ(sum, 10 + 7 + 39 * 40 / 2);
}

TEST(Group, HandlerReadsColumnsAlreadyReplaced) {
    TestContext context;
    auto& speeds = context.GetGroup(Matcher::AllOf({Speed}));
    auto& both = context.GetGroup(Matcher::AllOf({Speed, Position}));
    std::vector<float> seen;
    // The first group's handler reads the second group's column, which learns of the change
    // after it in the routing order.
    speeds.OnEntityUpdated.Add([&](Ecs::GroupBase&, Ecs::Entity*, int, Ecs::IComponent*, Ecs::IComponent*) {
        seen.push_back(both.Column<SpeedComponent>(Speed)[0].value);
    });
    TestEntity* e = context.CreateEntity();
    e->AddPosition(0, 0);
    e->AddSpeed(1);
    e->ReplaceSpeed(2);
    e->ReplaceSpeed(3);
    // Two entries and not three, because the first AddSpeed is an addition and not an update. A
    // column brought up to date after the handlers would have given 1 and 2.
    EXPECT_EQ(seen, (std::vector<float>{2, 3}));
    ExpectColumnsFollowEntities(both);
}

TEST(Group, ColumnOfAnIndexTheGroupDoesNotRequireOrOfAnotherClassIsAnError) {
    TestContext context;
    auto& group = context.GetGroup(Matcher::AllOf({Speed}).AndAnyOf({Position}).NoneOf({Mark}));
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    e->AddPosition(0, 0);
    // Neither an any-of nor a none-of index has a column, even while the sole member does have a
    // Position: not every possible member would. Unused is known to the context but not named by
    // the matcher, and -1 and Total lie just outside the valid range of 0 to 3.
    for (int index : {Position, Mark, Unused, -1, Total}) {
        try {
            group.Column<PositionComponent>(index);
            FAIL() << index;
        } catch (const Ecs::MatcherException& e) {
            EXPECT_NE(e.Message().find("the group does not require them"), std::string::npos) << e.Message();
        }
    }
    // Here the index is required but the class is wrong, which is reported by a different
    // exception type.
    EXPECT_THROW(group.Column<PositionComponent>(Speed), Ecs::ComponentTypeException);
    ASSERT_EQ(group.Column<SpeedComponent>(Speed).size(), 1u);
    EXPECT_EQ(group.Column<SpeedComponent>(Speed)[0].value, 1);
}

TEST(Group, HandlersComingAndGoingKeepColumnsCollectorsAndPoolInStep) {
    TestContext context;
    auto& speeds = context.GetGroup(Matcher::AllOf({Speed}));
    auto& both = context.GetGroup(Matcher::AllOf({Speed, Position}));
    auto& any = context.GetGroup(Matcher::AnyOf({Speed, Mark})); // keeps no column of Speed
    auto onSpeeds = context.CreateCollector(Matcher::AllOf({Speed}));
    auto onAny = context.CreateCollector(Matcher::AnyOf({Speed, Mark}));
    auto onBoth = context.CreateCollector(Matcher::AllOf({Speed, Position}));
    TestEntity* e = context.CreateEntity();
    TestEntity* outsider = context.CreateEntity(); // in `speeds` and `any` only
    e->AddPosition(0, 0);
    e->AddSpeed(1);
    outsider->AddSpeed(1);
    e->WriteSpeed(1); // fills the pool with one object
    // The size to hold from now on: each write takes one object from the pool and gives the
    // replaced one back, so a growing or shrinking number would mean an object lost or returned
    // twice.
    const std::size_t pooled = e->GetComponentPool(Speed).size();

    // Collectors gather entities until they are cleared. Without this before each write, a count
    // of 1 could stem from an earlier change.
    auto clear = [&] {
        onSpeeds->ClearCollectedEntities();
        onAny->ClearCollectedEntities();
        onBoth->ClearCollectedEntities();
    };
    // Call this after clear() and a write to `e` alone; a write to `outsider` in between would
    // raise the first two collectors to 2.
    auto expectInStep = [&](float value) {
        EXPECT_EQ(e->speed(), value);
        ExpectColumnsFollowEntities(both);
        const auto column = speeds.Column<SpeedComponent>(Speed);
        const auto entities = speeds.GetEntities();
        for (std::size_t i = 0; i < entities.size(); ++i)
            EXPECT_EQ(&column[i], &entities[i]->Get<SpeedComponent>(Speed));
        EXPECT_EQ(onSpeeds->count(), 1);
        EXPECT_EQ(onAny->count(), 1);
        EXPECT_EQ(onBoth->count(), 1);
        EXPECT_TRUE(any.ContainsEntity(e));
        EXPECT_EQ(e->GetComponentPool(Speed).size(), pooled);
    };

    clear();
    e->WriteSpeed(2); // nobody has handlers
    expectInStep(2);

    // A handler on one group of the lane: the others' columns and collectors are up to date
    // before it runs, and it hears nothing of an entity outside its group.
    std::vector<std::string> log;
    const auto token = both.OnEntityUpdated.Add(
        [&](Ecs::GroupBase&, Ecs::Entity* entity, int, Ecs::IComponent*, Ecs::IComponent* n) {
            // The entry holds the new value, then the counts of the two collectors as seen from
            // inside the handler, then the entity. "3 11 e" thus shows both collectors already
            // filled when the handler runs.
            log.push_back(std::to_string(int(static_cast<SpeedComponent*>(n)->value)) + " " +
                          std::to_string(onSpeeds->count()) + std::to_string(onAny->count()) +
                          (entity == e ? " e" : " outsider"));
        });
    clear();
    e->WriteSpeed(3);
    outsider->WriteSpeed(30);
    EXPECT_EQ(log, std::vector<std::string>{"3 11 e"});
    clear();
    e->WriteSpeed(4);
    expectInStep(4);

    // Gone again: the quiet way, and the handler hears nothing more.
    EXPECT_TRUE(both.OnEntityUpdated.Remove(token));
    clear();
    e->WriteSpeed(5);
    expectInStep(5);
    // The two entries are the writes of 3 and 4; the write of 5 came after the token was removed.
    EXPECT_EQ(log.size(), 2u);

    // A replacement raises the added event too, so this handler would log the write of 6 if it
    // were still subscribed. Columns have to survive the removal of all handlers, as they do not
    // depend on them.
    both.OnEntityAdded.Add(
        [&](Ecs::GroupBase&, Ecs::Entity*, int, Ecs::IComponent*) { log.push_back("added"); });
    context.RemoveAllEventHandlers();
    e->WriteSpeed(6);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_EQ(e->speed(), 6);
    ExpectColumnsFollowEntities(both);
}
