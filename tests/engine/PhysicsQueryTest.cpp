#include "PhysicsTestKit.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/IOverlapQuery.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <memory>

using namespace Engine;
using namespace PhysicsTestKit;

TEST(PhysicsQueries, SmallProbeReachesExactlyItsRadius) {
    Scene scene("Probe");
    auto& ground = Box(scene, "ground", {0, 0}, {1, 1});
    auto& world = scene.GetFeature<PhysicsWorld>();
    Collider2D* c = ground.GetComponent<Collider2D>();
    struct Case {
        Vector2 point;
        bool found;
    };
    const Case cases[] = {
        {{0, 0}, true},          // inside
        {{0, 0.52f}, true},      // 0.02 above the top
        {{0, 0.529f}, true},     // just inside the reach
        {{0, 0.532f}, false},    // just beyond: the simulation's skin does not count
        {{0.52f, 0.52f}, true},  // a corner, 0.028 away diagonally
        {{0.53f, 0.53f}, false}, // 0.042 away diagonally
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(testing::Message() << k.point.x << ", " << k.point.y);
        EXPECT_EQ(world.OverlapCircle(k.point, 0.03f), k.found ? c : nullptr);
    }
}

TEST(PhysicsQueries, MaskTriggersAndDestroyedCollidersFilter) {
    Scene scene("Filter");
    auto& ground = Box(scene, "ground", {0, 0}, {1, 1});
    ground.SetLayer(1);
    auto& sensor = Box(scene, "sensor", {5, 0}, {1, 1}, true);
    auto& world = scene.GetFeature<PhysicsWorld>();
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f, LayerMask::Of(1)), ground.GetComponent<Collider2D>());
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f, LayerMask::GetMask({"Default", "Player"})), nullptr);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f, LayerMask::GetMask({"Ground"})),
              ground.GetComponent<Collider2D>());
    ground.SetLayer(2);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f, LayerMask::Of(1)), nullptr)
        << "queries see a layer change at once";

    EXPECT_NE(world.OverlapCircle({5, 0}, 0.1f), nullptr) << "triggers are found by default";
    world.SetQueriesHitTriggers(false);
    EXPECT_EQ(world.OverlapCircle({5, 0}, 0.1f), nullptr);
    EXPECT_FALSE(world.Raycast({3, 0}, {1, 0}, 5));
    world.SetQueriesHitTriggers(true);

    scene.Destroy(sensor);
    EXPECT_EQ(world.OverlapCircle({5, 0}, 0.1f), nullptr) << "gone as soon as it is destroyed";
    ground.GetComponent<Collider2D>()->SetEnabled(false);
    EXPECT_EQ(world.OverlapCircle({0, 0}, 0.1f), nullptr);
}

TEST(PhysicsQueries, NonAllocFillsDistinctCollidersUpToTheBuffer) {
    Scene scene("Crowd");
    std::vector<Collider2D*> all;
    for (int i = 0; i < 5; ++i) {
        auto& member = scene.CreateGameObject("m" + std::to_string(i));
        member.transform().SetPosition({i * 0.1f, 0});
        all.push_back(&member.AddComponent<CapsuleCollider2D>()); // three pieces each
    }
    auto& world = scene.GetFeature<PhysicsWorld>();
    Collider2D* results[3] = {};
    ASSERT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, results, 3), 3);
    EXPECT_NE(results[0], results[1]);
    EXPECT_NE(results[1], results[2]);
    EXPECT_NE(results[0], results[2]);
    Collider2D* big[8] = {};
    EXPECT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, big, 8), 5);
    EXPECT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, big, 0), 0);
    EXPECT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, big, 8, LayerMask::None()), 0);
    EXPECT_THROW(world.OverlapCircle({0, 0}, -1), std::invalid_argument);
}

TEST(PhysicsQueries, RaycastFindsTheNearestAndStaticQueriesUseTheSteppedWorld) {
    Scene scene("Ray");
    auto& near = Box(scene, "near", {3, 0}, {1, 1});
    Box(scene, "far", {6, 0}, {1, 1});
    Steps(scene, 1);
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near.GetComponent<Collider2D>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {2, 0}, 2));
    EXPECT_EQ(Physics2D::OverlapCircle({6, 0}, 0.1f)->gameObject().Name(), "far");
}

TEST(PhysicsQueries, TheNextSceneAnswersOnceTheOldOneIsGone) {
    auto old = std::make_unique<Scene>("Old");
    Box(*old, "old", {0, 0}, {1, 1});
    Steps(*old, 1);
    Scene next("Next"); // loaded behind the running one
    Box(next, "new", {0, 0}, {1, 1});
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f)->gameObject().Name(), "old");
    old.reset();
    ASSERT_NE(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f)->gameObject().Name(), "new");
}

TEST(PhysicsQueries, ConcavePolygonsAreHollowWhereTheyShouldBe) {
    Scene scene("Polygon");
    auto& go = scene.CreateGameObject("u");
    // A U shape, clockwise, more than eight corners' worth of outline.
    go.AddComponent<PolygonCollider2D>().SetPoints(
        {{-2, 2}, {-1, 2}, {-1, 0}, {1, 0}, {1, 2}, {2, 2}, {2, -1}, {0, -1}, {-2, -1}});
    auto& world = scene.GetFeature<PhysicsWorld>();
    EXPECT_NE(world.OverlapCircle({-1.5f, 1.5f}, 0.01f), nullptr);
    EXPECT_NE(world.OverlapCircle({1.5f, 1.5f}, 0.01f), nullptr);
    EXPECT_NE(world.OverlapCircle({0, -0.5f}, 0.01f), nullptr);
    EXPECT_EQ(world.OverlapCircle({0, 1}, 0.01f), nullptr) << "the notch is empty";
}

TEST(PhysicsQueries, DegenerateShapesTouchNothingAndSay) {
    Scene scene("Flat");
    auto& go = Box(scene, "flat", {0, 0}, {1, 1});
    Log::Capture capture;
    go.transform().SetLocalScale({0, 1});
    Steps(scene, 1);
    EXPECT_FALSE(go.GetComponent<Collider2D>()->IsInWorld());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "'flat' has no usable shape"));
    EXPECT_THROW(go.GetComponent<BoxCollider2D>()->SetSize({0, 1}), std::invalid_argument);
}

TEST(PhysicsSettingsFile, ReadsTheMatrixSymmetricallyAndNamesFaults) {
    auto parse = [](const char* text) {
        return PhysicsSettings::FromJson(nlohmann::json::parse(text), "test.json");
    };
    PhysicsSettings s = parse(R"({"layers": ["Default", "Crew", "Pad"], "collisionMatrix": {"Crew": ["Pad"]},
                                  "gravity": [0, -20], "queriesHitTriggers": false})");
    EXPECT_TRUE(s.LayersCollide(0, 0));
    EXPECT_TRUE(s.LayersCollide(1, 2));
    EXPECT_TRUE(s.LayersCollide(2, 1));
    EXPECT_FALSE(s.LayersCollide(1, 0));
    EXPECT_FALSE(s.LayersCollide(0, 1)) << "excluded on both sides";
    EXPECT_FALSE(s.LayersCollide(1, 1));
    EXPECT_EQ(s.gravity, (Vector2{0, -20}));
    EXPECT_FALSE(s.queriesHitTriggers);

    struct Bad {
        const char* text;
        const char* mentions;
    };
    const Bad bad[] = {
        {R"({"gravity": [0]})", "physics.gravity"},
        {R"({"gravity": [0, "down"]})", "physics.gravity"},
        {R"({"layers": ["A", "A"]})", "used twice"},
        {R"({"layers": ["A"], "collisionMatrix": {"B": []}})", "no layer named 'B'"},
        {R"({"layers": ["A"], "collisionMatrix": {"A": ["Nope"]}})", "collisionMatrix.A"},
        {R"({"velocityIterations": 0})", "physics.velocityIterations"},
        {R"({"queriesHitTriggers": "yes"})", "physics.queriesHitTriggers"},
    };
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            parse(b.text);
            ADD_FAILURE() << "accepted";
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(b.mentions), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("test.json"), std::string::npos);
        }
    }
}

TEST(PhysicsSettingsFile, ShippedLayersResolveByName) {
    EXPECT_EQ(LayerMask::NameToLayer("Crew"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("NoSuchLayer"), -1);
    EXPECT_EQ(LayerMask::LayerToName(6), "Pad");
    EXPECT_THROW(LayerMask::GetMask({"Ground", "Nope"}), std::invalid_argument);
}

TEST(PhysicsContent, PrefabsBuildBodiesAndCollidersAndNameBadFields) {
    Scene scene("Content");
    auto prefab = Prefab::Parse(R"({"version": 1, "root": {
        "name": "Lift", "layer": "Ground", "position": [2, 0],
        "components": [
          {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0, "fixedRotation": true},
          {"type": "BoxCollider2D", "size": [3, 0.5], "offset": [0, 0.25], "friction": 0.8},
          {"type": "CircleCollider2D", "radius": 0, "isTrigger": true}
        ]}})",
                                "lift.json");
    Log::Capture capture;
    Log::SetQuiet(true);
    GameObject& lift = prefab->Instantiate(scene);
    Log::SetQuiet(false);
    auto* rb = lift.GetComponent<Rigidbody2D>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->BodyType(), RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->FixedRotation());
    auto* box = lift.GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->AttachedRigidbody(), rb);
    auto& world = scene.GetFeature<PhysicsWorld>();
    EXPECT_EQ(world.OverlapCircle({3.4f, 0.4f}, 0.01f, LayerMask::GetMask({"Ground"})), box);
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "radius")) << "a zero radius is named";
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "lift.json"));
}

// The query scenes hand to their probes: the object of a collider on a masked layer.
TEST(PhysicsOverlapQuery, FindsTheColliderObjectOnTheMaskedLayersOnly) {
    Scene scene("Probe");
    GameObject& floor = Box(scene, "floor", {0, 0}, {4, 1}); // top edge at y = 0.5
    floor.SetLayer(3);
    PhysicsWorld::StepScene(scene, 1.0f / 60.0f);
    scene.GetFeature<PhysicsWorld>().MakeActive();

    PhysicsOverlapQuery query;
    EXPECT_EQ(query.OverlapCircle({0, 0.52f}, 0.03f, LayerMask::Of(3)), &floor);
    EXPECT_EQ(query.OverlapCircle({0, 0.6f}, 0.03f, LayerMask::Of(3)), nullptr);
    EXPECT_EQ(query.OverlapCircle({0, 0.52f}, 0.03f, LayerMask::Of(4)), nullptr);
}
