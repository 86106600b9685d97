// A dynamic body placed under another body by a level author (a box inside a falling
// crate, a box riding a lift) simulates in world space: what the simulation does to its
// parent does not drag it. Each scenario runs twice, the box nested and the box a root of
// its own, and the nested box must do exactly what the free one does.
#include "PhysicsTestKit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace PhysicsTestKit;

struct NestedScene {
    Scene scene{"Nested"};
    GameObject* crate;
    GameObject* box;
    Rigidbody2D* crateBody;
    Rigidbody2D* boxBody;

    NestedScene(RigidbodyType2D crateKind, bool nested) {
        Box(scene, "floor", {0, -0.5f}, {40, 1});
        crate = &Box(scene, "crate", {-4, 6}, {1, 1});
        crateBody = &Body(*crate, crateKind, 0); // drifts as it is pushed, well above the box
        box = &Box(scene, "box", {3, 0.5f}, {1, 1});
        boxBody = &Body(*box);
        if (nested)
            box->transform().SetParent(&crate->transform(), true);
    }
};

// Both scenes get the same pushes (`push` on each) and step side by side; the nested box
// must stand where its body is and where the free box is, awake or asleep alike.
void RunSideBySide(RigidbodyType2D crateKind, int steps, const std::function<void(NestedScene&, int)>& push,
                   const char* what) {
    NestedScene nested(crateKind, true);
    NestedScene free(crateKind, false);
    for (int i = 0; i < steps; ++i) {
        push(nested, i);
        push(free, i);
        Steps(nested.scene, 1);
        Steps(free.scene, 1);
        const Transform& t = nested.box->transform();
        const Rigidbody2D& rb = *nested.boxBody;
        const Rigidbody2D& ref = *free.boxBody;
        ASSERT_NEAR(t.Position().x, rb.Position().x, 1e-4f) << what << ", step " << i;
        ASSERT_NEAR(t.Position().y, rb.Position().y, 1e-4f) << what << ", step " << i;
        ASSERT_NEAR(std::remainder(t.Rotation() - rb.Rotation(), 360.0f), 0, 1e-3f) << what << ", step " << i;
        ASSERT_EQ(rb.Position().x, ref.Position().x) << what << ", step " << i;
        ASSERT_EQ(rb.Position().y, ref.Position().y) << what << ", step " << i;
        ASSERT_EQ(rb.Rotation(), ref.Rotation()) << what << ", step " << i;
        ASSERT_EQ(rb.Velocity().x, ref.Velocity().x) << what << ", step " << i;
        ASSERT_EQ(rb.Velocity().y, ref.Velocity().y) << what << ", step " << i;
        ASSERT_EQ(rb.IsAwake(), ref.IsAwake()) << what << ", step " << i;
    }
    EXPECT_EQ(nested.crateBody->Position().x, free.crateBody->Position().x) << what;
    EXPECT_EQ(nested.crateBody->Rotation(), free.crateBody->Rotation()) << what;
}

TEST(PhysicsNestedBodies, ADynamicBodyIsNotDraggedByItsParentsSimulatedMotion) {
    for (RigidbodyType2D kind : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        const char* crate = kind == RigidbodyType2D::Dynamic ? "dynamic crate" : "kinematic crate";
        SCOPED_TRACE(crate);
        // The crate drifts and spins by its own velocity; the box settles on the floor and
        // falls asleep there, then is pushed along it and comes to rest again.
        RunSideBySide(
            kind, 400,
            [](NestedScene& s, int i) {
                if (i == 0) {
                    s.crateBody->SetVelocity({0.4f, 0.1f});
                    s.crateBody->SetAngularVelocity(25);
                }
                if (i == 150)
                    s.boxBody->SetVelocity({3, 0});
                if (i == 250)
                    s.crateBody->SetVelocity({-0.7f, -0.05f});
            },
            "drifting crate");
        // The crate is steered to new places by MovePosition (a kinematic one travels
        // there during the step, a dynamic one is placed): the box is left where it lies.
        RunSideBySide(
            kind, 200,
            [](NestedScene& s, int i) {
                s.crateBody->MovePosition({-4 + 0.02f * static_cast<float>(i), 6});
                if (i == 80)
                    s.boxBody->SetVelocity({-2, 4});
            },
            "steered crate");
    }
}

TEST(PhysicsNestedBodies, CodeMovingTheParentStillCarriesTheBody) {
    for (RigidbodyType2D kind : {RigidbodyType2D::Dynamic, RigidbodyType2D::Kinematic}) {
        NestedScene s(kind, true);
        s.crateBody->SetVelocity({0.4f, 0});
        Steps(s.scene, 120); // written back every step, the box asleep on the floor
        Vector2 before = s.box->transform().Position();
        Transform& crate = s.crate->transform();
        crate.SetPosition(crate.Position() + Vector2{0.3f, 0});
        Steps(s.scene, 1);
        EXPECT_NEAR(s.boxBody->Position().x - before.x, 0.3f, 0.01f)
            << "moved by code, carried along (the floor holds it back a little)";
        EXPECT_NEAR(s.box->transform().Position().x, s.boxBody->Position().x, 1e-4f);
    }
}

} // namespace
