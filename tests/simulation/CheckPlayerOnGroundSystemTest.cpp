#include "simulation/CheckPlayerOnGroundSystem.h"
#include "HeroFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/PhysicsWorld.h"

using namespace HeroFixture;

using GroundProbe = Hero;

TEST_F(GroundProbe, GroundIsTheObjectUnderTheFeetWhileTouched) {
    SetFloor(true);
    Frame();
    ASSERT_TRUE(player->hasGround());
    EXPECT_EQ(player->ground().Value, &floor);
    Frames(2);
    EXPECT_EQ(player->ground().Value, &floor);
    SetFloor(false);
    Frame();
    EXPECT_FALSE(player->hasGround());
    Frame(); // nothing to remove: no error
    EXPECT_FALSE(player->hasGround());
}

TEST_F(GroundProbe, LayersOutsideTheMaskAreNeverFound) {
    query.solids.push_back({Vector2(0, 0), 5, GroundLayer + 1, &floor});
    Frames(2);
    EXPECT_FALSE(player->hasGround());
}

// The physics query behind the probe: the object of a collider on a masked layer.
TEST(PhysicsOverlapQuery, FindsTheColliderObjectOnTheMaskedLayersOnly) {
    Engine::Scene scene("Probe");
    Engine::GameObject& floor = scene.CreateGameObject("Floor");
    floor.SetLayer(GroundLayer);
    floor.AddComponent<Engine::BoxCollider2D>().SetSize(Engine::Vector2(4, 1)); // top edge at y = 0.5
    Engine::PhysicsWorld::StepScene(scene, Dt);
    scene.GetFeature<Engine::PhysicsWorld>().MakeActive();

    PhysicsOverlapQuery query;
    EXPECT_EQ(query.OverlapCircle(Vector2(0, 0.52f), 0.03f, WhatIsGround), &floor);
    EXPECT_EQ(query.OverlapCircle(Vector2(0, 0.6f), 0.03f, WhatIsGround), nullptr);
    EXPECT_EQ(query.OverlapCircle(Vector2(0, 0.52f), 0.03f, 1u << (GroundLayer + 1)), nullptr);
}
