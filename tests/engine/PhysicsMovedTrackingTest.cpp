// The physics sync visits only what moved: each transform with colliders or bodies on or
// below it reports its moves. These tests look for moves the world could miss.
#include "PhysicsTestKit.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using namespace PhysicsTestKit;

// Where the simulation holds a box collider's centre, or nothing when it has no shape.
std::optional<Vector2> SimulatedCentre(const Scene& scene, const Collider2D& c) {
    const b2World& w = const_cast<Scene&>(scene).GetFeature<PhysicsWorld>().Simulation();
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            if (reinterpret_cast<const Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) == &c) {
                const auto* poly = static_cast<const b2PolygonShape*>(f->GetShape());
                b2Vec2 p = b2Mul(b->GetTransform(), poly->m_centroid);
                return Vector2{p.x, p.y};
            }
    return std::nullopt;
}

void ExpectAt(const Scene& scene, const GameObject& go, const char* when) {
    const auto* c = go.GetComponent<Collider2D>();
    auto at = SimulatedCentre(scene, *c);
    ASSERT_TRUE(at.has_value()) << go.Name() << " has no shape " << when;
    Vector2 want = go.transform().Position();
    EXPECT_NEAR(at->x, want.x, 1e-3f) << go.Name() << " " << when;
    EXPECT_NEAR(at->y, want.y, 1e-3f) << go.Name() << " " << when;
}

TEST(PhysicsMovedTracking, CollidersFollowMovesOfAnyAncestor) {
    Scene scene("Ancestors");
    auto& root = scene.CreateGameObject("root");
    auto& mid = scene.CreateGameObject("mid", &root.transform());
    auto& wall = Box(scene, "wall", {1, 0}, {1, 1}, false, &mid.transform());
    auto& carrier = scene.CreateGameObject("carrier", &root.transform());
    auto& blade = Box(scene, "blade", {0, 2}, {0.5f, 0.5f}, false, &carrier.transform());
    Body(blade, RigidbodyType2D::Kinematic);
    Steps(scene, 1);

    root.transform().SetPosition({5, 5}); // two levels above both
    Steps(scene, 1);
    ExpectAt(scene, wall, "after the root moved");
    ExpectAt(scene, blade, "after the root moved");

    mid.transform().SetRotation(90); // the wall's parent turns: it swings round it
    carrier.transform().SetLocalScale({2, 2});
    Steps(scene, 1);
    ExpectAt(scene, wall, "after its parent turned");
    ExpectAt(scene, blade, "after its parent grew");
}

TEST(PhysicsMovedTracking, ACollidersLayerChangeAloneReachesTheWorld) {
    Scene scene("Layer");
    scene.GetFeature<PhysicsWorld>().SetLayersCollide(0, 3, false);
    Steps(scene, 1);
    auto& wall = Box(scene, "wall", {0, 0}, {1, 1});
    Steps(scene, 1);
    wall.SetLayer(3); // no move at all
    Steps(scene, 1);
    const b2World& w = scene.GetFeature<PhysicsWorld>().Simulation();
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext())
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            EXPECT_EQ(f->GetFilterData().categoryBits, 3);
}

TEST(PhysicsMovedTracking, ACollidersMovesWhileDisabledCountWhenItReturns) {
    Scene scene("Reenable");
    auto& parent = scene.CreateGameObject("parent");
    auto& wall = Box(scene, "wall", {0, 0}, {1, 1}, false, &parent.transform());
    Steps(scene, 1);
    auto* c = wall.GetComponent<Collider2D>();
    c->SetEnabled(false);
    parent.transform().SetPosition({3, 0});
    Steps(scene, 1);
    c->SetEnabled(true);
    Steps(scene, 1);
    ExpectAt(scene, wall, "re-enabled after its parent moved");

    // Moved, then disabled before the step: nothing is left waiting for it.
    wall.transform().SetPosition({6, 0});
    c->SetEnabled(false);
    Steps(scene, 1);
    c->SetEnabled(true);
    Steps(scene, 1);
    ExpectAt(scene, wall, "moved and switched off in one frame");
}

TEST(PhysicsMovedTracking, AReparentedColliderFollowsItsNewParentOnly) {
    Scene scene("Reparent");
    auto& oldParent = scene.CreateGameObject("old");
    auto& newParent = scene.CreateGameObject("new");
    newParent.transform().SetPosition({10, 0});
    auto& wall = Box(scene, "wall", {0, 0}, {1, 1}, false, &oldParent.transform());
    Steps(scene, 1);
    wall.transform().SetParent(&newParent.transform());
    Steps(scene, 1);
    newParent.transform().SetPosition({20, 0});
    oldParent.transform().SetPosition({-5, 0});
    Steps(scene, 1);
    ExpectAt(scene, wall, "after both parents moved");
    EXPECT_EQ(newParent.transform().WatchersBelow(), 1);
    EXPECT_EQ(oldParent.transform().WatchersBelow(), 0);

    // Under a body now: it moves with the body and no longer on its own.
    auto& body = scene.CreateGameObject("body");
    body.transform().SetPosition({30, 0});
    Body(body, RigidbodyType2D::Kinematic);
    wall.transform().SetParent(&body.transform(), false);
    Steps(scene, 1);
    EXPECT_EQ(wall.GetComponent<Collider2D>()->AttachedRigidbody(), body.GetComponent<Rigidbody2D>());
    body.transform().SetPosition({31, 0});
    Steps(scene, 1);
    ExpectAt(scene, wall, "under its new body");
}

TEST(PhysicsMovedTracking, ObjectsDestroyedAfterMovingLeaveNothingBehind) {
    Scene scene("Destroy");
    auto& parent = scene.CreateGameObject("parent");
    auto& child = Box(scene, "child", {0, 0}, {1, 1}, false, &parent.transform());
    auto& other = Box(scene, "other", {4, 0}, {1, 1});
    Steps(scene, 1);
    child.transform().SetPosition({1, 0}); // both queued as moved, then gone
    parent.transform().SetPosition({2, 0});
    scene.Destroy(parent);
    scene.EndFrame();
    other.transform().SetPosition({5, 0});
    Steps(scene, 1);
    ExpectAt(scene, other, "after the destroyed ones");
    EXPECT_EQ(scene.GetFeature<PhysicsWorld>().ColliderCount(), 1);

    // Destroyed at once while queued, before any step looked.
    auto& gone = Box(scene, "gone", {0, 0}, {1, 1});
    Steps(scene, 1);
    gone.transform().SetPosition({1, 1});
    scene.DestroyImmediate(gone);
    Steps(scene, 1);
    EXPECT_EQ(scene.GetFeature<PhysicsWorld>().ColliderCount(), 1);
}

// Random moves, turns, scalings, re-parentings, switch-offs and destructions; after each
// step every static collider and kinematic body stands where its transform says, and the
// watcher counts agree with a fresh count.
TEST(PhysicsMovedTracking, RandomChangesNeverLeaveAShapeBehind) {
    Scene scene("Random");
    std::mt19937 rng(7);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coord = [&] { return std::uniform_real_distribution<float>(-20, 20)(rng); };
    std::vector<GameObject*> objects;
    for (int i = 0; i < 24; ++i) {
        Transform* parent =
            i > 0 && pick(2) ? &objects[static_cast<std::size_t>(pick(i))]->transform() : nullptr;
        if (i % 3 == 0) {
            objects.push_back(&scene.CreateGameObject("empty" + std::to_string(i), parent));
            continue;
        }
        auto& go = Box(scene, "box" + std::to_string(i), {coord(), coord()}, {0.5f, 0.5f}, true, parent);
        if (i % 3 == 2)
            Body(go, RigidbodyType2D::Kinematic);
        objects.push_back(&go);
    }
    auto countBelow = [](const Transform& t, auto&& self) -> int {
        int n = 0;
        for (const auto& comp : t.gameObject().Components())
            if (auto* c = ComponentCast<Collider2D>(comp.get()); c && c->IsInWorld())
                ++n;
            else if (auto* rb = ComponentCast<Rigidbody2D>(comp.get()); rb && rb->IsInWorld())
                ++n;
        for (const Transform* child : t.Children())
            n += self(*child, self);
        return n;
    };
    for (int round = 0; round < 400; ++round) {
        for (int k = 0; k < 3; ++k) {
            GameObject& go = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
            switch (pick(6)) {
            case 0:
                go.transform().SetPosition({coord(), coord()});
                break;
            case 1:
                go.transform().SetRotation(static_cast<float>(pick(360)));
                break;
            case 2: { // uniform: a shape under a turned, unevenly scaled parent would be skewed
                float scale = 0.5f + static_cast<float>(pick(3)) * 0.5f;
                go.transform().SetLocalScale({scale, scale});
                break;
            }
            case 3: {
                GameObject& to = *objects[static_cast<std::size_t>(pick(static_cast<int>(objects.size())))];
                if (&to == &go || to.transform().IsChildOf(go.transform()))
                    go.transform().SetParent(nullptr);
                else
                    go.transform().SetParent(&to.transform(), pick(2) == 0);
                break;
            }
            case 4:
                go.SetActive(!go.ActiveSelf());
                break;
            case 5:
                if (objects.size() > 8 && pick(4) == 0) {
                    std::erase_if(objects,
                                  [&](GameObject* o) { return o->transform().IsChildOf(go.transform()); });
                    scene.Destroy(go);
                }
                break;
            }
        }
        scene.EndFrame();
        Steps(scene, 1);
        for (GameObject* go : objects) {
            ASSERT_EQ(go->transform().WatchersBelow(), countBelow(go->transform(), countBelow))
                << go->Name() << " in round " << round;
            const auto* c = go->GetComponent<Collider2D>();
            if (!c || !c->IsInWorld())
                continue;
            // Only the kinematic bodies and static shapes: a kinematic body arrives by
            // velocity within the step, a static one is placed.
            ExpectAt(scene, *go, ("in round " + std::to_string(round)).c_str());
        }
    }
}

// Bodies of every kind come and go, change kind and are moved by transform and by
// MovePosition in random order, so the world's lists of bodies, of non-static bodies and
// of drives keep being reshuffled mid-level. After each step every body in the world and
// its transform agree, and a driven kinematic body keeps the velocity code gave it.
TEST(PhysicsMovedTracking, RandomBodyChangesKeepDrivesAndWriteBacksRight) {
    Scene scene("Bodies");
    std::mt19937 rng(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
    auto coord = [&] { return std::uniform_real_distribution<float>(-30, 30)(rng); };
    const RigidbodyType2D kinds[] = {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic,
                                     RigidbodyType2D::Static};
    struct Entry {
        GameObject* go;
        Rigidbody2D* rb;
        Vector2 velocity; ///< what code gave a kinematic body
    };
    std::vector<Entry> entries;
    auto add = [&] {
        // Apart from each other, so no contact turns a dynamic body from where it fell.
        auto& go = Box(scene, "body" + std::to_string(entries.size()),
                       {static_cast<float>(entries.size()) * 4, 0}, {0.5f, 0.5f}, true);
        auto& rb = Body(go, kinds[pick(3)], 0.5f);
        entries.push_back({&go, &rb, {}});
    };
    for (int i = 0; i < 16; ++i)
        add();
    Steps(scene, 1);
    for (int round = 0; round < 500; ++round) {
        for (int k = 0; k < 4; ++k) {
            Entry& e = entries[static_cast<std::size_t>(pick(static_cast<int>(entries.size())))];
            Vector2 at = e.go->transform().Position();
            switch (pick(7)) {
            case 0: // a step within reach, or a jump the body is placed for
                e.go->transform().SetPosition(at + Vector2{coord() * 0.01f, coord() * 0.01f});
                break;
            case 1:
                e.go->transform().SetPosition({coord(), coord()});
                break;
            case 2:
                e.rb->MovePosition(at + Vector2{coord() * 0.01f, 0});
                break;
            case 3:
                if (e.rb->BodyType() == RigidbodyType2D::Kinematic) {
                    e.velocity = {static_cast<float>(pick(3)), 0};
                    e.rb->SetVelocity(e.velocity);
                }
                break;
            case 4:
                e.rb->SetBodyType(kinds[pick(3)]);
                e.rb->SetVelocity({});
                e.velocity = {};
                break;
            case 5:
                e.rb->SetEnabled(!e.rb->Enabled());
                break;
            case 6:
                if (entries.size() > 8 && pick(3) == 0) {
                    scene.Destroy(*e.go);
                    std::erase_if(entries, [&](const Entry& x) { return x.go == e.go; });
                } else {
                    add();
                }
                break;
            }
        }
        scene.EndFrame();
        Steps(scene, 1);
        for (const Entry& e : entries) {
            // A static body is never written back: a MovePosition leaves its transform.
            if (!e.rb->IsInWorld() || e.rb->BodyType() == RigidbodyType2D::Static)
                continue;
            std::string when = e.go->Name() + " in round " + std::to_string(round);
            Vector2 body = e.rb->Position(), shown = e.go->transform().Position();
            EXPECT_NEAR(body.x, shown.x, 1e-4f) << when;
            EXPECT_NEAR(body.y, shown.y, 1e-4f) << when;
            if (e.rb->BodyType() == RigidbodyType2D::Kinematic) {
                EXPECT_EQ(e.rb->Velocity(), e.velocity) << when;
                EXPECT_EQ(e.rb->AngularVelocity(), 0.0f) << when;
            }
        }
    }
}

} // namespace
