/*
 * Holds circle overlaps, raycasts, settings parsing and prefab colliders to exact expected
 * answers. Query tests fill a scene through the test kit, take its PhysicsWorld and ask it
 * directly, often with no step in between, so a new, relayered or removed collider has to show at
 * once. The static Physics2D calls and PhysicsOverlapQuery name no scene, so their tests first
 * step a world or make it active. The large random test compares the world's answers with
 * GeneralDistanceQuery, a plain reference that reads the Box2D world underneath; a change in which
 * collider counts as first has to appear in both.
 */
#include "PhysicsTestKit.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/IOverlapQuery.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>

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
    // The box ends at 0.5, so a point at height h has a gap of h - 0.5 to cover with 0.03. Box2D's
    // default polygon skin is 0.01: counted in, it would stretch the reach to 0.04 and take the
    // 0.532 row, whose gap is 0.032.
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
    // The sensor's left face is at 4.5, 1.5 along a ray of length 5, so the miss comes from the
    // trigger switch, which has to govern rays as well as circles.
    EXPECT_FALSE(world.Raycast({3, 0}, {1, 0}, 5));
    // Back on before the next check; left off, the destroyed sensor would be missed for the wrong
    // reason.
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
    // The farthest capsule centre is 0.2 from the query centre, so all five overlap and the 3 is
    // the buffer's limit. It is an ASSERT because the slot comparisons mean little unless all
    // three are filled.
    ASSERT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, results, 3), 3);
    EXPECT_NE(results[0], results[1]);
    EXPECT_NE(results[1], results[2]);
    EXPECT_NE(results[0], results[2]);
    Collider2D* big[8] = {};
    // Five capsules of three pieces make fifteen shapes; the count must still be 5, one per
    // collider.
    EXPECT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, big, 8), 5);
    // Zero capacity is a valid call that returns 0, and so is an empty mask. A negative radius
    // throws instead.
    EXPECT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, big, 0), 0);
    EXPECT_EQ(world.OverlapCircleNonAlloc({0.2f, 0}, 0.5f, big, 8, LayerMask::None()), 0);
    EXPECT_THROW(world.OverlapCircle({0, 0}, -1), std::invalid_argument);
}

TEST(PhysicsQueries, RaycastFindsTheNearestAndStaticQueriesUseTheSteppedWorld) {
    Scene scene("Ray");
    auto& near = Box(scene, "near", {3, 0}, {1, 1});
    Box(scene, "far", {6, 0}, {1, 1});
    Steps(scene, 1);
    // The direction has length 2, but distances are in world units: the near face lies at 3 - 0.5
    // = 2.5, where counting in direction lengths would report 1.25.
    RaycastHit2D hit = Physics2D::Raycast({0, 0}, {2, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider, near.GetComponent<Collider2D>());
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-4f);
    // A reach of 2 stops short of the face at 2.5. If the direction's length scaled the ray, it
    // would run to 4 and hit.
    EXPECT_FALSE(Physics2D::Raycast({0, 0}, {2, 0}, 2));
    EXPECT_EQ(Physics2D::OverlapCircle({6, 0}, 0.1f)->gameObject().Name(), "far");
}

TEST(PhysicsQueries, TheNextSceneAnswersOnceTheOldOneIsGone) {
    // Held by pointer so that it can be destroyed while the next scene lives on. Both scenes put a
    // box at the same spot, so the name tells which world answered.
    auto old = std::make_unique<Scene>("Old");
    Box(*old, "old", {0, 0}, {1, 1});
    Steps(*old, 1);
    Scene next("Next"); // loaded behind the running one
    Box(next, "new", {0, 0}, {1, 1});
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f)->gameObject().Name(), "old");
    old.reset();
    // The next scene has not been stepped, yet its world must take over the static queries once
    // the active one is destroyed.
    ASSERT_NE(Physics2D::OverlapCircle({0, 0}, 0.1f), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f)->gameObject().Name(), "new");
}

namespace {

// The query as it was first written: Box2D's own walk and its general distance between the
// centre and each piece of the shape (no polygon skin), the first taker in the walk's order.
struct GeneralDistanceQuery final : b2QueryCallback {
    b2Vec2 centre;
    float radius;
    LayerMask mask;
    Collider2D* found = nullptr;
    // Box2D calls this for fixtures whose broad-phase box meets the query box. Returning true goes
    // on with the walk and false ends it, so the first collider within reach is the one kept.
    bool ReportFixture(b2Fixture* f) override {
        auto* c = reinterpret_cast<Collider2D*>(f->GetUserData().pointer);
        if (!c || !mask.Contains(c->gameObject().Layer()))
            return true;
        const b2Shape* shape = f->GetShape();
        // b2Distance treats a circle as its centre point and, with useRadii off, leaves the radius
        // out, so it is added here: shape 0.5 and query 0.25 reach 0.75 between centres. For
        // polygons and edges m_radius is the collision skin, which must not count.
        float reach = radius + (shape->GetType() == b2Shape::e_circle ? shape->m_radius : 0.0f);
        for (int32 child = 0; child < shape->GetChildCount(); ++child) {
            b2DistanceInput in;
            // The query centre goes in as a one-point shape already in world coordinates, hence
            // the identity transform; the fixture's shape is in body coordinates and needs its
            // body's.
            in.proxyA.Set(&centre, 1, 0.0f);
            in.proxyB.Set(shape, child);
            in.transformA.SetIdentity();
            in.transformB = f->GetBody()->GetTransform();
            in.useRadii = false;
            b2SimplexCache cache;
            // An empty cache makes b2Distance start from scratch; an unset count would have it
            // read simplex indices that were never written.
            cache.count = 0;
            b2DistanceOutput out;
            b2Distance(&out, &cache, &in);
            // Less or equal, so exact touching counts. A centre inside a polygon gives distance 0
            // and passes even with radius 0.
            if (out.distance <= reach) {
                found = c;
                return false;
            }
        }
        return true;
    }
};

Collider2D* ByGeneralDistance(const PhysicsWorld& world, Vector2 centre, float radius, LayerMask mask) {
    GeneralDistanceQuery q;
    q.centre = {centre.x, centre.y};
    q.radius = radius;
    q.mask = mask;
    // The box just gathers candidates: a shape near its corner can meet it and still lie beyond
    // the radius, which ReportFixture then rejects.
    b2AABB box;
    box.lowerBound = {centre.x - radius, centre.y - radius};
    box.upperBound = {centre.x + radius, centre.y + radius};
    world.Simulation().QueryAABB(&q, box);
    return q.found;
}

// World points on the outlines of every fixture: circles' rims, polygons' corners and
// sides, segments' ends and middles.
std::vector<b2Vec2> OutlinePoints(const b2World& world) {
    std::vector<b2Vec2> points;
    for (const b2Body* b = world.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2Transform& xf = b->GetTransform();
            const b2Shape* shape = f->GetShape();
            if (shape->GetType() == b2Shape::e_circle) {
                const auto* circle = static_cast<const b2CircleShape*>(shape);
                for (int i = 0; i < 8; ++i) {
                    const float a = static_cast<float>(i) * 0.785398f;
                    points.push_back(
                        b2Mul(xf, circle->m_p + circle->m_radius * b2Vec2(std::cos(a), std::sin(a))));
                }
            } else if (shape->GetType() == b2Shape::e_polygon) {
                const auto* polygon = static_cast<const b2PolygonShape*>(shape);
                for (int i = 0; i < polygon->m_count; ++i) {
                    // The modulo closes the outline: with four corners, the side after corner 3
                    // leads back to corner 0.
                    const b2Vec2 a = polygon->m_vertices[i],
                                 next = polygon->m_vertices[(i + 1) % polygon->m_count];
                    points.push_back(b2Mul(xf, a));
                    points.push_back(b2Mul(xf, 0.5f * (a + next)));
                }
            } else if (shape->GetType() == b2Shape::e_edge) {
                const auto* edge = static_cast<const b2EdgeShape*>(shape);
                points.push_back(b2Mul(xf, edge->m_vertex1));
                points.push_back(b2Mul(xf, edge->m_vertex2));
                points.push_back(b2Mul(xf, 0.5f * (edge->m_vertex1 + edge->m_vertex2)));
            }
        }
    return points;
}

} // namespace

// The world's quick circle tests and its joint walk for several circles must answer
// exactly as the general distance and one walk per circle did: the same yes and no at
// the outline (no polygon skin, touching counts) and the same collider first where
// several overlap, on every kind of shape, turned and far from the origin.
TEST(PhysicsQueries, QuickTestsAndJointWalksAnswerAsTheGeneralDistance) {
    Scene scene("Crowd");
    // The fixed seed repeats the same shapes and circles on each run with the same standard
    // library. Adding, removing or reordering a draw shifts the values after it.
    std::mt19937 random(20261225);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    // The second crowd brings in rounding: around 1500 neighbouring floats are about 0.00012
    // apart, around 2200 about 0.00024.
    for (Vector2 origin : {Vector2{0, 0}, Vector2{1500, -2200}}) {
        for (int i = 0; i < 36; ++i) {
            auto& go = scene.CreateGameObject("shape" + std::to_string(i));
            // Layers 0 to 3 match the four low bits of the random masks drawn below.
            go.SetLayer(i % 4);
            go.transform().SetPosition({origin.x + uniform(0, 8), origin.y + uniform(0, 8)});
            go.transform().SetRotation(uniform(-180, 180));
            switch (i % 6) {
            case 0:
            case 1:
                go.AddComponent<BoxCollider2D>().SetSize({uniform(0.05f, 2), uniform(0.05f, 2)});
                break;
            case 2:
                go.AddComponent<CircleCollider2D>().SetRadius(uniform(0.05f, 1));
                break;
            case 3:
                go.AddComponent<CapsuleCollider2D>().SetSize({uniform(0.2f, 1), uniform(0.5f, 2)});
                break;
            case 4:
                go.AddComponent<PolygonCollider2D>().SetPoints({{0, 0},
                                                                {uniform(0.5f, 1.5f), 0},
                                                                {1.2f, uniform(0.5f, 1)},
                                                                {0.3f, 1.4f},
                                                                {-0.4f, 0.6f}});
                break;
            default:
                go.AddComponent<EdgeCollider2D>().SetPoints(
                    {{0, 0}, {uniform(0.5f, 2), 0.3f}, {2, uniform(-1, 1)}});
                break;
            }
        }
    }
    auto& world = scene.GetFeature<PhysicsWorld>();
    // OutlinePoints and the reference read the Box2D world itself, so the step comes first to
    // carry over any transform still pending.
    Steps(scene, 1);
    const std::vector<b2Vec2> outline = OutlinePoints(world.Simulation());
    // A four-cornered polygon yields 8 points and a segment 3. The check also guards the modulo by
    // outline.size() below, which would divide by zero on an empty list.
    ASSERT_GT(outline.size(), 400u);

    auto radius = [&]() {
        switch (random() % 4) {
        case 0:
            return 0.0f;
        case 1:
            return uniform(0, 0.02f);
        case 2:
            return 0.03f;
        default:
            return uniform(0, 0.8f);
        }
    };
    // Half the circles graze an outline (within the skin's width either way of touching),
    // the rest fall anywhere in the crowd.
    auto centre = [&](float r) {
        if (random() % 2 == 0) {
            // Moves off an outline point in a random direction by the radius, give or take 0.015:
            // with r = 0.03 the centre ends 0.015 to 0.045 away, outside the shape or within it.
            const b2Vec2 on = outline[random() % outline.size()];
            const float a = uniform(0, 6.2831853f), d = r + uniform(-0.015f, 0.015f);
            return Vector2{on.x + d * std::cos(a), on.y + d * std::sin(a)};
        }
        const Vector2 origin = random() % 2 == 0 ? Vector2{0, 0} : Vector2{1500, -2200};
        return Vector2{origin.x + uniform(-1, 10), origin.y + uniform(-1, 10)};
    };
    int found = 0, several = 0;
    for (int k = 0; k < 20000; ++k) {
        const float r = radius();
        // One draw in sixteen asks for all layers; the rest use 0 to 15, where 0 is the empty mask
        // and must find nothing.
        const LayerMask mask(random() % 16 == 0 ? 0xFFFFFFFFu : static_cast<std::uint32_t>(random() % 16));
        Vector2 centres[6];
        // Left unset, so OverlapCircles has to write each of the first n slots, null for a miss,
        // for the comparison below to hold.
        Collider2D* joint[6];
        const int n = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < n; ++i)
            centres[i] = centre(r);
        world.OverlapCircles(centres, n, r, joint, mask);
        for (int i = 0; i < n; ++i) {
            Collider2D* expected = ByGeneralDistance(world, centres[i], r, mask);
            SCOPED_TRACE(testing::Message() << "circle " << centres[i].x << ", " << centres[i].y << " r " << r
                                            << " mask " << mask.value);
            // ASSERT ends the test at the first mismatch, so the trace shows one circle instead of
            // a flood from some 70000.
            ASSERT_EQ(world.OverlapCircle(centres[i], r, mask), expected);
            ASSERT_EQ(joint[i], expected) << "asked with " << n << " others";
            found += expected != nullptr;
            Collider2D* all[2];
            // A two-slot buffer answers 2 exactly when at least two colliders overlap, so crowded
            // circles are counted without listing everything in them.
            several += world.OverlapCircleNonAlloc(centres[i], r, all, 2, mask) == 2;
        }
    }
    // Without these floors the test could pass on circles that hit nothing, null equal to null
    // each time.
    EXPECT_GT(found, 5000) << "the table reaches the outlines";
    EXPECT_GT(several, 1000) << "and places where colliders overlap";
}

// Circles exactly touching, and a point on a side, are found; a hair beyond is not.
TEST(PhysicsQueries, TouchingCountsOnEveryShape) {
    Scene scene("Touch");
    auto& box = Box(scene, "box", {0, 0}, {1, 1});
    auto& round = scene.CreateGameObject("round");
    round.transform().SetPosition({10, 0});
    round.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    auto& edge = scene.CreateGameObject("edge");
    edge.transform().SetPosition({20, 0});
    edge.AddComponent<EdgeCollider2D>().SetPoints({{-1, 0}, {1, 0}});
    auto& world = scene.GetFeature<PhysicsWorld>();
    struct Case {
        Vector2 centre;
        float radius;
        GameObject* found;
    };
    // The next float above 0.75, about 0.00000006 more. 0.25, 0.5 and 0.75 are exact in binary, so
    // the touching rows involve no rounding: 0.75 - 0.5 is exactly 0.25.
    const float beyond = std::nextafter(0.75f, 1.0f);
    const Case cases[] = {
        {{0, 0.75f}, 0.25f, &box},
        {{0, beyond}, 0.25f, nullptr},
        {{0.5f, 0}, 0, &box},
        {{0.5f, 0.5f}, 0, &box},
        {{0, 0}, 0, &box},
        {{0.25f, 0.25f}, 0, &box},
        {{10.75f, 0}, 0.25f, &round},
        {{10, beyond}, 0.25f, nullptr},
        {{10, 0}, 0, &round},
        {{20, 0.25f}, 0.25f, &edge},
        {{20, 0}, 0, &edge},
        {{21.25f, 0}, 0.25f, &edge},
        {{20, 0.2500001f}, 0.25f, nullptr},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.centre.x << ", " << k.centre.y << " r " << k.radius);
        Collider2D* c = world.OverlapCircle(k.centre, k.radius);
        EXPECT_EQ(c ? &c->gameObject() : nullptr, k.found);
        EXPECT_EQ(c, ByGeneralDistance(world, k.centre, k.radius, LayerMask::All()));
    }
}

TEST(PhysicsQueries, ConcavePolygonsAreHollowWhereTheyShouldBe) {
    Scene scene("Polygon");
    auto& go = scene.CreateGameObject("u");
    // A U shape, clockwise, more than eight corners' worth of outline.
    go.AddComponent<PolygonCollider2D>().SetPoints(
        {{-2, 2}, {-1, 2}, {-1, 0}, {1, 0}, {1, 2}, {2, 2}, {2, -1}, {0, -1}, {-2, -1}});
    // Box2D polygons are convex with at most eight corners, so this outline has to be cut into
    // pieces. The notch spans x from -1 to 1 and y from 0 to 2; a convex hull would fill it.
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
    // A zero scale flattens the box to a line. That is logged and leaves the collider out of the
    // world, whereas a zero size set directly throws.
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
    // Layer numbers follow the list: Default 0, Crew 1, Pad 2. Crew's row names just Pad, so 1 and
    // 2 collide both ways, while Crew is cut off from itself and from Default, although Default
    // has no row of its own.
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
        // Reaching ADD_FAILURE means the fault was accepted. An exception other than ContentError
        // is not caught here and fails the test too.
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
    // These numbers come from the loaded project settings, so reordering the layers there breaks
    // this test. An unknown name looks up as -1, but GetMask throws for it even beside a valid
    // one.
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
    // Set up before Instantiate, and still expected to receive the radius error while logging is
    // quiet.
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
    // The box is centred at (2, 0.25) and covers x 0.5 to 3.5 and y 0 to 0.5, so this point is
    // inside. Without the offset its top would be at 0.25 and the query would miss.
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
    // PhysicsOverlapQuery is built without a scene, so the world it should ask has to be the
    // active one.
    scene.GetFeature<PhysicsWorld>().MakeActive();

    PhysicsOverlapQuery query;
    EXPECT_EQ(query.OverlapCircle({0, 0.52f}, 0.03f, LayerMask::Of(3)), &floor);
    EXPECT_EQ(query.OverlapCircle({0, 0.6f}, 0.03f, LayerMask::Of(3)), nullptr);
    EXPECT_EQ(query.OverlapCircle({0, 0.52f}, 0.03f, LayerMask::Of(4)), nullptr);

    // Asked together (more than one walk's worth), each circle gets its own answer.
    const Vector2 probes[6] = {{0, 0.52f}, {0, 0.6f}, {1.9f, 0.4f}, {2.2f, 0}, {-1.99f, -0.52f}, {0, 0}};
    // The floor spans x -2 to 2 and y -0.5 to 0.5, so the probes should go hit, miss, hit, miss,
    // hit, hit; answers stored in the wrong slots would show.
    GameObject* found[6] = {};
    query.OverlapCircles(probes, 6, 0.03f, LayerMask::Of(3), found);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(found[i], query.OverlapCircle(probes[i], 0.03f, LayerMask::Of(3))) << "probe " << i;
    // Fixed answers as well, since the loop alone would pass if both calls failed alike.
    EXPECT_EQ(found[0], &floor);
    EXPECT_EQ(found[1], nullptr);
}
