#include "TestContext.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace EcsTest;

namespace {

template <class E> std::string HintOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message() + " | " + e.Hint();
    }
    return "no exception";
}

} // namespace

TEST(Entity, AddReplaceRemoveAndRead) {
    TestContext context;
    TestEntity* e = context.CreateEntity();
    EXPECT_FALSE(e->HasComponent(Speed));
    e->AddSpeed(2);
    EXPECT_TRUE(e->HasComponent(Speed));
    EXPECT_EQ(e->speed(), 2);
    e->ReplaceSpeed(3);
    EXPECT_EQ(e->speed(), 3);
    e->RemoveComponent(Speed);
    EXPECT_FALSE(e->HasComponent(Speed));
    e->ReplaceSpeed(4); // replacing an absent component adds it
    EXPECT_EQ(e->speed(), 4);
    e->ReplaceComponent(Speed, nullptr); // and replacing with nothing removes it
    EXPECT_FALSE(e->HasComponent(Speed));
    e->AddPosition(1, 2);
    std::vector<int> indices;
    e->GetComponentIndices(indices);
    EXPECT_EQ(indices, std::vector<int>{Position});
    EXPECT_EQ(e->ToString(), "Entity_0(Position)");
}

TEST(Entity, MisuseThrowsWithMessageAndHint) {
    TestContext context;
    TestEntity* e = context.CreateEntity();
    e->AddSpeed(1);
    EXPECT_EQ(HintOf<Ecs::EntityAlreadyHasComponentException>([&] { e->AddSpeed(2); }),
              "Cannot add component 'Speed' to Entity_0(Speed): it is already there. | Check that the entity "
              "lacks the component before adding it, or replace it instead.");
    EXPECT_EQ(e->speed(), 1); // the failed add changed nothing
    EXPECT_EQ(HintOf<Ecs::EntityDoesNotHaveComponentException>([&] { e->RemoveComponent(Position); }),
              "Cannot remove component 'Position' of Entity_0(Speed): the entity does not have it. | Check "
              "that the entity has the component before you remove it.");
    EXPECT_THROW(e->GetComponent(Position), Ecs::EntityDoesNotHaveComponentException);
    EXPECT_THROW(e->GetComponent(Total), Ecs::ComponentTypeException);
    EXPECT_THROW(e->HasComponent(-1) ? void() : e->RemoveComponent(-1), Ecs::ComponentTypeException);

    e->Destroy();
    EXPECT_THROW(e->AddSpeed(1), Ecs::EntityIsNotEnabledException);
    EXPECT_THROW(e->ReplaceSpeed(1), Ecs::EntityIsNotEnabledException);
    EXPECT_THROW(e->RemoveComponent(Speed), Ecs::EntityIsNotEnabledException);
    EXPECT_THROW(e->Destroy(), Ecs::EntityIsNotEnabledException);
}

TEST(Entity, ComponentObjectsAreRecycledPerIndex) {
    TestContext context;
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    a->AddSpeed(1);
    const Ecs::IComponent* first = a->GetComponent(Speed);
    a->ReplaceSpeed(2); // the first object goes back to the pool
    EXPECT_EQ(a->GetComponentPool(Speed).size(), 1u);
    b->AddSpeed(3); // and is handed out again, to any entity of the context
    EXPECT_EQ(b->GetComponent(Speed), first);
    EXPECT_EQ(b->speed(), 3);
    EXPECT_TRUE(a->GetComponentPool(Speed).empty());

    // Replacing with the very object already there keeps it out of the pool.
    a->ReplaceComponent(Speed, a->GetComponent(Speed));
    EXPECT_TRUE(a->GetComponentPool(Speed).empty());
}

TEST(Entity, ComponentOfAnotherClassIsATypeError) {
    // With the index's class registered, the wrong object is refused on the way in.
    TestContext context;
    TestEntity* e = context.CreateEntity();
    EXPECT_THROW(e->AddComponent(Speed, &SharedMark), Ecs::ComponentTypeException);
    e->AddSpeed(1);
    EXPECT_THROW(e->ReplaceComponent(Speed, &SharedMark), Ecs::ComponentTypeException);
    EXPECT_EQ(e->speed(), 1);

    // Without registered classes it is found when read, and when the pool hands it out again.
    Ecs::Context<TestEntity> bare(Total, 0, Ecs::ContextInfo{"Bare", {}, {}});
    TestEntity* b = bare.CreateEntity();
    b->AddComponent(Speed, &SharedMark);
    EXPECT_THROW(b->speed(), Ecs::ComponentTypeException);
    b->RemoveComponent(Speed); // the shared object is now pooled for Speed
    EXPECT_THROW(b->AddSpeed(1), Ecs::ComponentTypeException);
    EXPECT_EQ(b->GetComponentPool(Speed).size(), 1u); // and stays there; the context never frees it
}

TEST(Entity, OwnersAreRecorded) {
    TestContext context;
    TestEntity* e = context.CreateEntity();
    int ownerA = 0, ownerB = 0;
    EXPECT_EQ(e->retainCount(), 1); // the context
    e->Retain(&ownerA);
    EXPECT_THROW(e->Retain(&ownerA), Ecs::EntityOwnershipException);
    EXPECT_THROW(e->Release(&ownerB), Ecs::EntityOwnershipException);
    EXPECT_TRUE(e->IsRetainedBy(&ownerA));
    e->Release(&ownerA);
    EXPECT_EQ(e->retainCount(), 1);
}

TEST(Entity, ManyOwnersReleasedInAnyOrder) {
    // More owners than the entity keeps inline, released out of order.
    TestContext context;
    TestEntity* e = context.CreateEntity();
    int owners[9];
    for (int& o : owners)
        e->Retain(&o);
    EXPECT_EQ(e->retainCount(), 10);
    for (int i : {4, 0, 8, 2, 6, 1, 7, 3, 5}) {
        EXPECT_TRUE(e->IsRetainedBy(&owners[i]));
        e->Release(&owners[i]);
        EXPECT_FALSE(e->IsRetainedBy(&owners[i]));
    }
    EXPECT_EQ(e->retainCount(), 1);
    EXPECT_THROW(e->Release(&owners[0]), Ecs::EntityOwnershipException);
}

namespace {
// A context wider than the 64 components an entity keeps a presence mask of.
constexpr int WideTotal = 70;
class WideEntity : public Ecs::Entity {
public:
    void SetSpeed(int index, float v) {
        auto& c = CreateComponent<SpeedComponent>(index);
        c.value = v;
        ReplaceComponent(index, &c);
    }
    float SpeedAt(int index) const { return Get<SpeedComponent>(index).value; }
};
Ecs::ContextInfo WideInfo() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < WideTotal; ++i)
            n.push_back("C" + std::to_string(i));
        return n;
    }();
    Ecs::ContextInfo info{"Wide", {}, {}};
    for (int i = 0; i < WideTotal; ++i) {
        info.componentNames.push_back(names[static_cast<std::size_t>(i)]);
        info.componentTypes.push_back(Ecs::ComponentType::Of<SpeedComponent>("EcsTest.SpeedComponent"));
    }
    return info;
}
class WideContext : public Ecs::Context<WideEntity> {
public:
    WideContext() : Ecs::Context<WideEntity>(WideTotal, 0, WideInfo()) {}
};
} // namespace

TEST(Entity, ComponentsOfAWideContextWorkLikeTheRest) {
    WideContext context;
    auto& group = context.GetGroup(Ecs::Matcher::AnyOf({0, 63, 64, 69}));
    WideEntity* e = context.CreateEntity();
    const int present[] = {0, 23, 24, 29, 63, 64, 69};
    for (int i : present)
        e->SetSpeed(i, static_cast<float>(i));
    for (int i : present) {
        EXPECT_TRUE(e->HasComponent(i)) << i;
        EXPECT_EQ(e->SpeedAt(i), static_cast<float>(i)) << i;
    }
    EXPECT_FALSE(e->HasComponent(25));
    e->RemoveComponent(24);
    EXPECT_FALSE(e->HasComponent(24));
    EXPECT_TRUE(e->HasComponent(29));
    EXPECT_FALSE(e->HasComponent(WideTotal)) << "an index outside the slots has nothing";
    EXPECT_FALSE(e->HasComponent(-1));
    std::vector<int> indices;
    e->GetComponentIndices(indices);
    EXPECT_EQ(indices, (std::vector<int>{0, 23, 29, 63, 64, 69}));

    // Destroying removes every component, on both sides of the mask, and the entity leaves
    // the group; reused, it starts empty.
    EXPECT_TRUE(group.ContainsEntity(e));
    e->Destroy();
    EXPECT_FALSE(group.ContainsEntity(e));
    EXPECT_EQ(e->GetComponentPool(0).size(), 1u);
    EXPECT_EQ(e->GetComponentPool(69).size(), 1u);
    WideEntity* again = context.CreateEntity();
    ASSERT_EQ(again, e);
    again->GetComponentIndices(indices);
    EXPECT_TRUE(indices.empty());
}

namespace {
int liveNotes = 0;
struct NoteComponent final : Ecs::IComponent {
    NoteComponent() { ++liveNotes; }
    ~NoteComponent() override { --liveNotes; }
    std::string text; // owns heap memory once long: a leak shows under the sanitizers too
};
class NoteEntity : public Ecs::Entity {
public:
    void ReplaceNote(std::string text) {
        ReplaceWith<NoteComponent>(0, [&](NoteComponent& c) { c.text = std::move(text); });
    }
};
} // namespace

TEST(Entity, ComponentObjectsTheContextMadeDieWithIt) {
    {
        Ecs::Context<NoteEntity> context(
            1, 0,
            Ecs::ContextInfo{"Notes", {"Note"}, {Ecs::ComponentType::Of<NoteComponent>("EcsTest.Note")}});
        std::vector<NoteEntity*> entities;
        for (int i = 0; i < 50; ++i) { // several chunks of objects
            entities.push_back(context.CreateEntity());
            entities.back()->ReplaceNote(std::string(40, char('a' + i % 26)));
        }
        entities[3]->ReplaceNote("replaced: the old object waits in the pool");
        entities[4]->Destroy();
        EXPECT_EQ(entities[3]->Get<NoteComponent>(0).text, "replaced: the old object waits in the pool");
        EXPECT_EQ(entities[5]->Get<NoteComponent>(0).text, std::string(40, 'f'));
        EXPECT_EQ(liveNotes, 51);
    }
    EXPECT_EQ(liveNotes, 0);
}

TEST(Entity, ReplacementFilledInThePoolKeepsEveryObjectInOnePlace) {
    TestContext context;
    auto& group = context.GetGroup(Ecs::Matcher::AllOf({Speed}));
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    a->WriteSpeed(1);
    b->WriteSpeed(10);
    a->WriteSpeed(2); // the pool was empty: a new object; the first one goes to the pool
    auto& pool = a->GetComponentPool(Speed);
    Ecs::IComponent* pooled = pool.back();
    Ecs::IComponent* holding2 = a->GetComponent(Speed);
    a->WriteSpeed(3);
    EXPECT_EQ(a->GetComponent(Speed), pooled);
    EXPECT_EQ(pool, std::vector<Ecs::IComponent*>{holding2});

    // A handler that writes another entity while the first is being replaced takes from the
    // same pool: it must not get the object the first entity is being given.
    std::vector<std::string> log;
    auto value = [](Ecs::IComponent* c) {
        return std::to_string(int(static_cast<SpeedComponent*>(c)->value));
    };
    group.OnEntityRemoved.Add([&](Ecs::GroupBase&, Ecs::Entity* e, int, Ecs::IComponent* c) {
        log.push_back("removed " + value(c));
        if (e == a)
            b->WriteSpeed(20);
    });
    group.OnEntityAdded.Add(
        [&](Ecs::GroupBase&, Ecs::Entity*, int, Ecs::IComponent* c) { log.push_back("added " + value(c)); });
    group.OnEntityUpdated.Add(
        [&](Ecs::GroupBase&, Ecs::Entity*, int, Ecs::IComponent* p, Ecs::IComponent* n) {
            log.push_back("updated " + value(p) + "->" + value(n));
        });
    a->WriteSpeed(4);
    EXPECT_EQ(log, (std::vector<std::string>{"removed 3", "removed 10", "added 20", "updated 10->20",
                                             "added 4", "updated 3->4"}));
    EXPECT_EQ(a->speed(), 4);
    EXPECT_EQ(b->speed(), 20);
    std::vector<Ecs::IComponent*> objects = pool;
    objects.push_back(a->GetComponent(Speed));
    objects.push_back(b->GetComponent(Speed));
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(std::unique(objects.begin(), objects.end()), objects.end());
    EXPECT_EQ(objects.size(), 4u); // two per entity made, none lost
}
