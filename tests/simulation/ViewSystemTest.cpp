/*
 * Gives fresh entities an asset or an initial position and checks what reaches the view service or
 * the view after a frame. The last test calls the real view service with a container of its own,
 * without the hero.
 */
#include "HeroFixture.h"
#include "engine/JsonFile.h"
#include "simulation/GameViewService.h"

using namespace HeroFixture;

using Views = Hero;

TEST_F(Views, AssetIsLoadedOnceAndDropped) {
    GameEntity* e = context().CreateEntity();
    e->AddAsset("Crumb");
    Frame();
    EXPECT_EQ(views.loaded, std::vector<std::string>{"Crumb"});
    EXPECT_FALSE(e->hasAsset());
    Frame();
    EXPECT_EQ(views.loaded.size(), 1u);
}

TEST_F(Views, EntityWithAViewKeepsItsAsset) {
    FakeView other;
    GameEntity* e = context().CreateEntity();
    e->AddView(&other);
    e->AddAsset("Crumb");
    Frame();
    // The existing view keeps the entity out of loading, so the asset is neither requested nor
    // removed.
    EXPECT_TRUE(views.loaded.empty());
    EXPECT_TRUE(e->hasAsset());
}

TEST_F(Views, FailedLoadKeepsTheAssetAndEndsTheTick) {
    views.fail = true;
    GameEntity* e = context().CreateEntity();
    e->AddAsset("Missing");
    // The exception passes out through Tick() to the caller. The asset is removed only after a
    // load that succeeds, so it is still there.
    EXPECT_THROW(Frame(), std::runtime_error);
    EXPECT_TRUE(e->hasAsset());
}

TEST_F(Views, InitialPositionMovesTheView) {
    FakeView other;
    GameEntity* e = context().CreateEntity();
    e->AddView(&other);
    e->AddInitialPosition(Vector2(3, -2));
    Frame();
    EXPECT_EQ(other.position, Vector2(3, -2));
    GameEntity* bare = context().CreateEntity();
    bare->AddInitialPosition(Vector2(1, 1)); // no view: filtered out
    EXPECT_NO_THROW(Frame());
}

TEST(GameViewService, MissingTemplateIsAContentErrorNamingIt) {
    Di::DiContainer container;
    Gameplay::Game::Services::GameViewService service(container);
    GameContext context;
    try {
        service.LoadAsset(context, context.CreateEntity(), "NoSuchTemplate");
        FAIL() << "expected an error";
    } catch (const Engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchTemplate"), std::string::npos) << e.what();
    }
}
