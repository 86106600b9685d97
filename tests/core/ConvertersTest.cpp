#include "core/ConvertToGameEntity.h"
#include "core/ConvertToInputEntity.h"
#include "core/EntityConverter.h"
#include "engine/Scene.h"
#include "world/Contexts.h"

#include <gtest/gtest.h>

using Gameplay::Common::Converters::ConvertToGameEntity;
using Gameplay::Common::Converters::ConvertToInputEntity;
using Gameplay::Game::ECS::Contexts;
using Gameplay::Game::ECS::GameEntity;
using Gameplay::Game::ECS::InputEntity;
using Varnel::Core::Converters::EntityConverter;
using Varnel::Core::Converters::IConvertToEntity;

namespace {

// Stand-ins for the player's bridge components: each adds its share and counts its calls.
struct ViewLike : Engine::Component, IConvertToEntity<GameEntity> {
    int calls = 0;
    void Convert(GameEntity* e) override {
        ++calls;
        e->AddDirection({1, 0});
        e->AddAccelerationTimeAirborne(0.1f);
    }
};
struct PhysicLike : Engine::Component, IConvertToEntity<GameEntity> {
    void Convert(GameEntity* e) override { e->AddGroundDetector(0.03f, 1u); }
};
struct SpeedLike : Engine::Component, IConvertToEntity<GameEntity> {
    void Convert(GameEntity* e) override {
        e->AddSpeed(5);
        e->AddIce(2);
    }
};
// Takes the other entity type, to show that a game marker passes it over and an input marker uses
// it.
struct InputLike : Engine::Component, IConvertToEntity<InputEntity> {
    int calls = 0;
    void Convert(InputEntity*) override { ++calls; }
};

struct ConvertersTest : ::testing::Test {
    // Declared before the container, which is given pointers into it, so it is destroyed after the
    // container.
    Contexts contexts;
    Engine::Scene scene{"Converters"};
    Di::DiContainer container;
    ConvertersTest() {
        // As the game scene binds the contexts: with every interface.
        using namespace Gameplay::Game::ECS;
        container
            .BindInterfacesAndSelfTo<GameContext, IGameContext, Ecs::IContextOf<GameEntity>, Ecs::IContext>()
            .FromInstance(&contexts.game());
        container
            .BindInterfacesAndSelfTo<InputContext, IInputContext, Ecs::IContextOf<InputEntity>,
                                     Ecs::IContext>()
            .FromInstance(&contexts.input());
    }
};

} // namespace

TEST_F(ConvertersTest, MarkerMakesOneEntityFilledByTheObjectsConverters) {
    Engine::GameObject& go = scene.CreateGameObject("Hero");
    go.AddComponent<ConvertToGameEntity>();
    go.AddComponent<ViewLike>();
    go.AddComponent<PhysicLike>();
    go.AddComponent<SpeedLike>();
    Engine::GameObject& child = scene.CreateGameObject("Ears", &go.transform());
    child.AddComponent<InputLike>(); // another entity type, and on a child: not used
    container.InjectGameObject(go);

    // An ASSERT, because the next line takes the first entity without a check.
    ASSERT_EQ(contexts.game().count(), 1);
    GameEntity* e = contexts.game().GetEntities()[0];
    std::vector<int> indices;
    e->GetComponentIndices(indices);
    using L = Gameplay::Game::ECS::GameComponentsLookup;
    // Ice stands before Speed although SpeedLike adds Speed first: the indices do not follow the
    // order of adding.
    EXPECT_EQ(indices, (std::vector<int>{L::GroundDetector, L::Ice, L::Direction, L::AccelerationTimeAirborne,
                                         L::Speed}));
    EXPECT_EQ(contexts.input().count(), 0);
}

TEST_F(ConvertersTest, SecondMarkerMakesASecondEntityAndRunsEveryConverterAgain) {
    Engine::GameObject& go = scene.CreateGameObject("Twice");
    go.AddComponent<ConvertToGameEntity>();
    ViewLike& view = go.AddComponent<ViewLike>();
    go.AddComponent<ConvertToGameEntity>();
    container.InjectGameObject(go);
    EXPECT_EQ(contexts.game().count(), 2);
    // The one ViewLike runs once for each marker, on a fresh entity each time; on a shared entity
    // its second AddDirection would meet a component already there.
    EXPECT_EQ(view.calls, 2);
}

TEST_F(ConvertersTest, WithoutConvertersTheEntityStaysEmptyAndConvertChangesNothing) {
    Engine::GameObject& go = scene.CreateGameObject("Bare");
    go.AddComponent<ConvertToInputEntity>();
    container.InjectGameObject(go);
    ASSERT_EQ(contexts.input().count(), 1);
    EXPECT_EQ(contexts.input().GetEntities()[0]->ToString(), "Entity_0()");

    GameEntity* e = contexts.game().CreateEntity();
    // Called directly, with neither marker nor injection, on an object that has no converter to
    // offer.
    EntityConverter::Convert(go, e);
    // The name is Entity_0 again because the two contexts number their entities separately.
    EXPECT_EQ(e->ToString(), "Entity_0()");
}

TEST_F(ConvertersTest, ConverterAddingAPresentComponentFailsTheInjection) {
    Engine::GameObject& go = scene.CreateGameObject("Clash");
    go.AddComponent<ConvertToGameEntity>();
    go.AddComponent<SpeedLike>();
    go.AddComponent<SpeedLike>();
    // Both SpeedLike components write to the one entity, so the second AddSpeed throws, and the
    // exception passes out through the injection.
    EXPECT_THROW(container.InjectGameObject(go), Ecs::EntityAlreadyHasComponentException);
}

TEST_F(ConvertersTest, InputMarkerUsesTheInputContext) {
    Engine::GameObject& go = scene.CreateGameObject("Input");
    go.AddComponent<ConvertToInputEntity>();
    InputLike& converter = go.AddComponent<InputLike>();
    container.InjectGameObject(go);
    EXPECT_EQ(contexts.input().count(), 1);
    EXPECT_EQ(converter.calls, 1);
    EXPECT_EQ(contexts.game().count(), 0);
}
