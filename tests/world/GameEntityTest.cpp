/*
 * Covers the component table and the accessors that game entities build on it: data components,
 * flags and the direction listener list. The table fixes each component's index, name and class,
 * and a context is accepted only if its own list agrees with it. The entity tests take an entity
 * from a new context, change it, and then check stored values, exceptions, pools, or the events
 * that reach groups and collectors.
 */
#include "ecs/Collector.h"
#include "world/Contexts.h"
#include "world/GameMatcher.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::ECS;
using Lookup = GameComponentsLookup;

namespace {

// Does nothing when told; the list test only compares the addresses of its instances.
struct Listener : IDirectionListener {
    void OnDirection(GameEntity*, Vector2) override {}
};

} // namespace

TEST(GameComponentsLookup, IndicesNamesAndClassesFollowTheTable) {
    EXPECT_EQ(Lookup::TotalComponents, 24);
    // The samples run parallel to the expected indices below and include the first entry, 0, and
    // the last, 23. A component inserted or moved in the table shifts these numbers.
    const std::pair<int, std::string_view> samples[] = {{Lookup::DirectionListener, "DirectionListener"},
                                                        {Lookup::WallDetector, "WallDetector"},
                                                        {Lookup::Direction, "Direction"},
                                                        {Lookup::Input, "Input"},
                                                        {Lookup::GameConfig, "GameConfig"},
                                                        {Lookup::Speed, "Speed"},
                                                        {Lookup::Destroy, "Destroy"},
                                                        {Lookup::Player, "Player"}};
    const int expected[] = {0, 5, 10, 11, 16, 17, 22, 23};
    for (std::size_t i = 0; i < std::size(samples); ++i) {
        EXPECT_EQ(samples[i].first, expected[i]);
        EXPECT_EQ(Lookup::componentNames[static_cast<std::size_t>(samples[i].first)], samples[i].second);
    }
    EXPECT_EQ(*Lookup::componentTypes[Lookup::WallDetector].Type, typeid(WallDetector));
    EXPECT_EQ(Lookup::componentTypes[Lookup::GameConfig].FullName,
              "Gameplay.Game.ECS.Feature.Movement.Component.GameConfigComponent");
    EXPECT_EQ(Lookup::componentTypes[Lookup::Input].FullName,
              "Gameplay.Game.ECS.Feature.Input.Component.InputComponent");
    // Each entry's factory must build the very class that the entry names. Create hands over a raw
    // pointer, so the unique_ptr takes ownership and deletes it.
    for (const auto& type : Lookup::componentTypes) {
        std::unique_ptr<Ecs::IComponent> made(type.Create());
        EXPECT_EQ(typeid(*made), *type.Type);
    }
}

TEST(GameEntity, DataAccessors) {
    Contexts contexts;
    GameEntity* e = contexts.game().CreateEntity();
    e->ReplaceSpeed(5); // replace on an entity without it adds it
    EXPECT_TRUE(e->hasSpeed());
    EXPECT_EQ(e->speed().Value, 5);
    // A try block is used instead of EXPECT_THROW because the message text is checked as well.
    try {
        e->AddSpeed(6);
        FAIL();
    } catch (const Ecs::EntityAlreadyHasComponentException& error) {
        EXPECT_EQ(error.Message(), "Cannot add component 'Speed' to Entity_0(Speed): it is already there.");
    }
    // The refused add must leave the earlier value in place.
    EXPECT_EQ(e->speed().Value, 5);
    EXPECT_EQ(e->GetComponentPool(Lookup::Speed).size(), 0u); // the failed add took nothing from the pool

    e->AddGroundDetector(0.03f, 0x100u);
    e->ReplaceGameConfig(5, 8, 10, 12);
    e->AddAsset("Knife");
    e->AddDirection({-1, 0});
    EXPECT_EQ(e->groundDetector().Radius, 0.03f);
    EXPECT_EQ(e->groundDetector().WhatIsGround, 0x100u);
    // JumpSpeedStrengthen is the last of the four arguments, so this also guards their order.
    EXPECT_EQ(e->gameConfig().JumpSpeedStrengthen, 12);
    EXPECT_EQ(e->asset().Path, "Knife");
    EXPECT_EQ(e->direction().Value, Vector2(-1, 0));
    e->RemoveAsset();
    EXPECT_FALSE(e->hasAsset());
    // Removing or reading a component that is not there throws; it is not a silent no-op or a
    // default value.
    EXPECT_THROW(e->RemoveAsset(), Ecs::EntityDoesNotHaveComponentException);
    EXPECT_THROW(e->ice(), Ecs::EntityDoesNotHaveComponentException);
}

TEST(GameEntity, FlagWritesThatChangeNothingNotifyNobody) {
    Contexts contexts;
    auto& game = contexts.game();
    // Watches both directions, so a needless notification would be collected whether it came from
    // an add or a remove.
    auto collector = game.CreateCollector({Ecs::AddedOrRemoved(GameMatcher::Crouch())});
    int events = 0;
    auto& group = game.GetGroup(GameMatcher::Crouch());
    // One counter serves both events: an effective write raises it by one, and a write of the
    // current value leaves it alone.
    group.OnEntityAdded.Add([&](auto&, auto*, int, auto*) { ++events; });
    group.OnEntityRemoved.Add([&](auto&, auto*, int, auto*) { ++events; });

    GameEntity* e = game.CreateEntity();
    e->isCrouch(false); // already false
    EXPECT_EQ(events, 0);
    e->isCrouch(true);
    EXPECT_TRUE(e->isCrouch());
    EXPECT_EQ(e->GetComponent(Lookup::Crouch),
              &GameEntity::crouchComponent); // nothing pooled: the shared one
    // Clears the entry left by the real change, so the count of 0 below speaks for the repeated
    // write alone.
    collector->ClearCollectedEntities();
    e->isCrouch(true); // already true
    EXPECT_EQ(events, 1);
    EXPECT_EQ(collector->count(), 0);
    e->isCrouch(false);
    EXPECT_FALSE(e->isCrouch());
    EXPECT_EQ(events, 2);
}

TEST(GameEntity, DirectionListenerList) {
    Contexts contexts;
    GameEntity* e = contexts.game().CreateEntity();
    Listener a, b;
    // Even when asked to drop an empty component, removal needs the component to exist first.
    EXPECT_THROW(e->RemoveDirectionListener(&a, true), Ecs::EntityDoesNotHaveComponentException);
    e->AddDirectionListener(&a);
    e->AddDirectionListener(&b);
    e->AddDirectionListener(&a); // stored twice
    // Listeners are kept in the order they were added, and duplicates are not merged.
    EXPECT_EQ(e->directionListener().value, (DirectionListenerList{&a, &b, &a}));
    e->RemoveDirectionListener(&a, true); // the first occurrence only
    EXPECT_EQ(e->directionListener().value, (DirectionListenerList{&b, &a}));
    // The flag says whether to remove the component once its list is empty. With false, the entity
    // still has the component after the last listener leaves.
    e->RemoveDirectionListener(&b, false);
    e->RemoveDirectionListener(&a, false); // keeps an empty list
    ASSERT_TRUE(e->hasDirectionListener());
    EXPECT_TRUE(e->directionListener().value.empty());
    e->AddDirectionListener(&b);
    e->RemoveDirectionListener(&b, true); // the last one goes with the component
    EXPECT_FALSE(e->hasDirectionListener());
}

TEST(GameEntity, ContextWithoutTheWholeTableIsRefused) {
    // Returns a new, complete description on each call, so a case can damage its copy without
    // affecting the others.
    auto info = [] {
        Ecs::ContextInfo made{"Odd", {}, {Lookup::componentTypes.begin(), Lookup::componentTypes.end()}};
        return made;
    };
    // The intact description is accepted, which shows that the refusals below come from the damage
    // and not from the set-up.
    EXPECT_NO_THROW(Ecs::Context<GameEntity>(Lookup::TotalComponents, 0, info()));
    // The table has 24 entries, so a declared total of 23 no longer matches it.
    EXPECT_THROW(Ecs::Context<GameEntity>(Lookup::TotalComponents - 1, 0, info()),
                 Ecs::ComponentTypeException);
    // Replacements skip the class check, so a context registering another class (or none) at
    // an index is refused when it is made.
    auto swapped = info();
    // The swap makes two indices wrong at once while the list keeps its length, so a check of the
    // size alone would miss it. The error is expected to name Ice's index.
    std::swap(swapped.componentTypes[Lookup::Speed], swapped.componentTypes[Lookup::Ice]);
    try {
        Ecs::Context<GameEntity> odd(Lookup::TotalComponents, 0, swapped);
        ADD_FAILURE() << "a context with another class at an index was made";
    } catch (const Ecs::ComponentTypeException& e) {
        EXPECT_NE(std::string(e.what()).find("index " + std::to_string(Lookup::Ice)), std::string::npos)
            << e.what();
    }
    auto missing = info();
    // Leaves 23 classes for a declared total of 24, so the last index has none.
    missing.componentTypes.pop_back();
    EXPECT_THROW(Ecs::Context<GameEntity>(Lookup::TotalComponents, 0, missing), Ecs::ComponentTypeException);
}
