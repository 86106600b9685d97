/*
 * Checks that transforms and the Box2D world stay in agreement in both directions. Simulated
 * bodies write their pose back to the transform, while a transform moved, scaled or re-parented by
 * code reaches the shapes at the next step. Hence the usual order here: change something, call
 * Steps, then query the world or read the transform. The later tests cover what follows from such
 * moves: riders carried, boxes pushed, bodies disabled and sleeping bodies noticing new shapes.
 */
#include "PhysicsTestKit.h"

#include "engine/physics/Physics2D.h"

#include <gtest/gtest.h>

using namespace Engine;
using namespace PhysicsTestKit;

TEST(PhysicsSync, SceneWithoutPhysicsHasNoWorld) {
    Scene scene("Empty");
    scene.CreateGameObject("plain");
    Steps(scene, 3);
    // FindFeature reports a missing world as null, and stepping a scene without physics components
    // must not create one.
    EXPECT_EQ(scene.FindFeature<PhysicsWorld>(), nullptr);
}

TEST(PhysicsSync, BodiesWriteBackAndCodeMovesTeleport) {
    Scene scene("Sync");
    auto& box = Box(scene, "box", {1, 5}, {1, 1});
    auto& rb = Body(box);
    Steps(scene, 30);
    float fallen = 5 - box.transform().Position().y;
    // The formula gives 1.226. Stepping velocity before position falls slightly farther, 9.81 /
    // 3600 * (1 + 2 + ... + 30) = 1.267, which the 0.1 tolerance allows.
    EXPECT_NEAR(fallen, 0.5f * 9.81f * 0.25f, 0.1f) << "half a second of free fall";
    EXPECT_FLOAT_EQ(box.transform().Position().x, 1);
    box.transform().SetPosition({-3, 10});
    Steps(scene, 1);
    EXPECT_NEAR(rb.Position().x, -3, 1e-4f);
    EXPECT_LT(rb.Velocity().y, -4) << "a teleport keeps the velocity";
}

TEST(PhysicsSync, StaticCollidersFollowTheirMovingParent) {
    Scene scene("Sync");
    auto& arm = scene.CreateGameObject("arm");
    auto& blade = Box(scene, "blade", {2, 0}, {0.5f, 0.5f}, true, &arm.transform());
    Steps(scene, 1);
    auto& world = scene.GetFeature<PhysicsWorld>();
    EXPECT_EQ(world.OverlapCircle({2, 0}, 0.1f), blade.GetComponent<Collider2D>());
    arm.transform().SetRotation(90); // the blade swings round to (0, 2)
    Steps(scene, 1);
    EXPECT_EQ(world.OverlapCircle({2, 0}, 0.1f), nullptr);
    EXPECT_EQ(world.OverlapCircle({0, 2}, 0.1f), blade.GetComponent<Collider2D>());
    arm.transform().SetLocalScale({2, 2}); // blade now at (0, 4), twice as big
    Steps(scene, 1);
    // Doubling the scale takes the half-width from 0.25 to 0.5, so a probe at 0.45 finds the blade
    // if the shape grew as well as moved.
    EXPECT_EQ(world.OverlapCircle({0.45f, 4}, 0.01f), blade.GetComponent<Collider2D>());
}

TEST(PhysicsSync, ChildCollidersMoveWithTheBodyAndAdoptALateBody) {
    Scene scene("Sync");
    auto& root = scene.CreateGameObject("root");
    root.transform().SetPosition({0, 10});
    auto& part = Box(scene, "part", {1, 10}, {0.5f, 0.5f}, false, &root.transform());
    auto* col = part.GetComponent<Collider2D>();
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
    auto& rb = Body(root, RigidbodyType2D::Dynamic, 0);
    EXPECT_EQ(col->AttachedRigidbody(), &rb) << "a body added later adopts the colliders below it";
    // With gravity scale 0 the speed stays 6, so 60 steps of 1/60 s take the root from 10 to 4 and
    // the part with it.
    rb.SetVelocity({0, -6});
    Steps(scene, 60);
    EXPECT_NEAR(root.transform().Position().y, 4, 0.01f);
    EXPECT_NEAR(part.transform().Position().y, 4, 0.01f);
    EXPECT_EQ(scene.GetFeature<PhysicsWorld>().OverlapCircle({1, 4}, 0.1f), col);
    // Moving the child relative to its body moves the shape.
    part.transform().SetLocalPosition({-1, 0});
    Steps(scene, 1);
    // The body is still falling at 6, so the extra step lowers it by 6 / 60 = 0.1.
    EXPECT_EQ(scene.GetFeature<PhysicsWorld>().OverlapCircle({-1, 4 - 0.1f}, 0.1f), col);
    // Re-parented away from the body it becomes a static collider where it stands.
    part.transform().SetParent(nullptr);
    Steps(scene, 1);
    EXPECT_EQ(col->AttachedRigidbody(), nullptr);
}

// The platform moves by transform, as level code does; the rider stands on it.
struct PlatformFixture {
    Scene scene{"Platform"};
    GameObject* platform;
    GameObject* rider;
    PlatformFixture() {
        platform = &Box(scene, "platform", {0, 0}, {4, 0.5f});
        Body(*platform, RigidbodyType2D::Kinematic);
        // The platform's top is at 0.25 and the rider's half-height is 0.5, so it rests near 0.75
        // and starts 0.01 above that. Fixed rotation keeps it from tipping over.
        rider = &Box(scene, "rider", {0, 0.76f}, {0.5f, 1});
        Body(*rider).SetFixedRotation(true);
        Steps(scene, 30); // settle
    }
    void MovePlatform(Vector2 perStep, int steps) {
        for (int i = 0; i < steps; ++i) {
            // Each small move gets its own step, so the platform travels steadily: 0.05 per step
            // is 3 units a second. All the moves before a single step would be one big jump.
            platform->transform().SetPosition(platform->transform().Position() + perStep);
            Steps(scene, 1);
        }
    }
};

TEST(PhysicsSync, KinematicMovedByTransformCarriesAndPushes) {
    {
        PlatformFixture f; // lifting: the platform pushes the rider up
        float y0 = f.rider->transform().Position().y;
        f.MovePlatform({0, 0.05f}, 40);
        EXPECT_NEAR(f.rider->transform().Position().y - y0, 2.0f, 0.05f);
        EXPECT_FLOAT_EQ(f.platform->GetComponent<Rigidbody2D>()->Velocity().y, 0)
            << "no velocity left after a move";
    }
    {
        PlatformFixture f; // sideways, not parented: friction drags the rider along, slipping a little
        f.MovePlatform({0.02f, 0}, 60);
        float x = f.rider->transform().Position().x;
        EXPECT_GT(x, 0.6f);
        EXPECT_LE(x, 1.2f + 1e-3f) << "never faster than the platform";
    }
    {
        PlatformFixture f; // parented (how the game carries the hero): exact, no double drift
        // Parented after settling directly above the platform, so its local x starts near 0 and
        // must stay there while the platform travels 60 * 0.05 = 3.
        f.rider->transform().SetParent(&f.platform->transform());
        f.MovePlatform({0.05f, 0}, 60);
        EXPECT_NEAR(f.rider->transform().Position().x, 3.0f, 0.02f);
        EXPECT_NEAR(f.rider->transform().LocalPosition().x, 0.0f, 0.02f);
    }
}

TEST(PhysicsSync, KinematicWallPushesADynamicBox) {
    Scene scene("Push");
    Box(scene, "floor", {0, -0.5f}, {40, 1});
    auto& wall = Box(scene, "wall", {-2, 1}, {0.5f, 2});
    Body(wall, RigidbodyType2D::Kinematic);
    auto& crate = Box(scene, "crate", {0, 0.5f}, {1, 1});
    Body(crate);
    Steps(scene, 10);
    for (int i = 0; i < 120; ++i) {
        wall.transform().SetPosition(wall.transform().Position() + Vector2{0.05f, 0});
        Steps(scene, 1);
    }
    // The wall travels 120 * 0.05 = 6, taking its front from -1.75 to 4.25. It meets the crate's
    // back at -0.5 after about 25 steps and pushes for the rest.
    float wallFront = wall.transform().Position().x + 0.25f;
    float crateBack = crate.transform().Position().x - 0.5f;
    EXPECT_NEAR(crateBack, wallFront, 0.05f) << "pushed ahead, not passed through";
}

TEST(PhysicsSync, MovePositionDrivesAKinematicBody) {
    Scene scene("Move");
    auto& lift = Box(scene, "lift", {0, 0}, {1, 0.2f});
    auto& rb = Body(lift, RigidbodyType2D::Kinematic);
    // The target is reached in one step however far it is, and the velocity that took the body
    // there must be gone afterwards, or it would drift on.
    rb.MovePosition({0.5f, 0.25f});
    Steps(scene, 1);
    EXPECT_NEAR(lift.transform().Position().x, 0.5f, 1e-5f);
    EXPECT_NEAR(lift.transform().Position().y, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(rb.Velocity().x, 0);
}

TEST(PhysicsSync, DisablingABodyStopsItAndItsCollidersTurnStatic) {
    Scene scene("Disable");
    auto& box = Box(scene, "box", {0, 5}, {1, 1});
    auto& rb = Body(box);
    Steps(scene, 10);
    float y = box.transform().Position().y;
    rb.SetEnabled(false);
    Steps(scene, 10);
    EXPECT_FLOAT_EQ(box.transform().Position().y, y);
    EXPECT_EQ(box.GetComponent<Collider2D>()->AttachedRigidbody(), nullptr);
    // The collider leaves the body but not the world, so queries and other bodies can still meet
    // it.
    EXPECT_TRUE(box.GetComponent<Collider2D>()->IsInWorld());
    rb.SetEnabled(true);
    Steps(scene, 10);
    EXPECT_LT(box.transform().Position().y, y) << "falls on with the velocity it had";
}

TEST(PhysicsSync, ReparentingIsSeenEvenWhenVersionsBalance) {
    Scene scene("Reparent");
    auto& a = scene.CreateGameObject("a");
    auto& b = scene.CreateGameObject("b");
    for (int i = 0; i < 5; ++i)
        a.transform().SetPosition({0, 0}); // a's version: 5
    for (int i = 0; i < 3; ++i)
        b.transform().SetPosition({10, 0}); // b's version: 4 after the last
    b.transform().SetPosition({10, 0});
    auto& part = Box(scene, "part", {0, 0}, {1, 1}, false, &a.transform());
    Steps(scene, 1);
    // own version 0 -> 1, ancestors 5 -> 4: the sum of versions is unchanged.
    part.transform().SetParent(&b.transform(), false);
    Steps(scene, 1);
    // The part kept its local position (0, 0), so under b it belongs at (10, 0); a sync that
    // compared version sums would leave its shape at the origin.
    EXPECT_EQ(scene.GetFeature<PhysicsWorld>().OverlapCircle({10, 0}, 0.1f), part.GetComponent<Collider2D>());
}

TEST(PhysicsSync, ShapesAppearingAroundASleepingBodyStillTouchIt) {
    Scene scene("Sleep");
    std::vector<std::string> log;
    Box(scene, "floor", {0, -0.5f}, {10, 1});
    auto& hero = Box(scene, "hero", {0, 0.5f}, {0.5f, 1});
    auto& rb = Body(hero);
    hero.AddComponent<ContactLog>(&log);
    Steps(scene, 120);
    ASSERT_FALSE(rb.IsAwake()) << "the resting body fell asleep";
    log.clear();
    auto& oven = Box(scene, "oven", {0, 0.5f}, {2, 2}, true);
    // Off for one step first, so that switching on is what brings the shape to the sleeping hero.
    // Box2D skips contacts in which no body is awake, so the hero has to be woken for the event to
    // arrive.
    oven.GetComponent<Collider2D>()->SetEnabled(false);
    Steps(scene, 1);
    oven.GetComponent<Collider2D>()->SetEnabled(true); // the oven switches on
    Steps(scene, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"hero:TriggerEnter:oven"}));
    Steps(scene, 120);
    log.clear();
    auto& knife = Box(scene, "knife", {5, 0.5f}, {0.3f, 0.1f}, true); // moved by transform, no body
    // The knife reaches the hero at x = 0.25 + 0.15 = 0.4, after 23 moves of 0.2. Stopping at the
    // first entry matters: all 30 moves would carry it out the far side and log an exit too.
    for (int i = 0; i < 30 && log.empty(); ++i) {
        knife.transform().SetPosition(knife.transform().Position() - Vector2{0.2f, 0});
        Steps(scene, 1);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"hero:TriggerEnter:knife"}));
}
