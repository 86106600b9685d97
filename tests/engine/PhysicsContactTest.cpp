/*
 * Checks which contact callbacks the physics world delivers, to whom and in what order, as
 * colliders touch, part, change or vanish. Each test builds a small scene, advances it with Steps
 * and compares a shared log whose entries read listener, event, other object. The log is often
 * cleared once a contact exists, so that only the change under test is recorded. Destroy is
 * followed by EndFrame, with or without a step in between, because both orders must end a contact
 * just once.
 */
#include "PhysicsTestKit.h"

#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Engine;
using namespace PhysicsTestKit;
using Log_ = std::vector<std::string>;

namespace {

// A weightless ball on its own object, resting inside a static trigger zone.
struct ZoneFixture {
    Scene scene{"Contacts"};
    Log_ log;
    GameObject* zone;
    GameObject* ball;
    ZoneFixture() {
        zone = &Box(scene, "zone", {0, 0}, {2, 2}, true);
        zone->AddComponent<ContactLog>(&log);
        ball = &scene.CreateGameObject("ball");
        ball->AddComponent<CircleCollider2D>().SetRadius(0.25f);
        Body(*ball, RigidbodyType2D::Dynamic, 0);
        ball->AddComponent<ContactLog>(&log);
        // One step makes the pair, so each test starts with both enter events already logged.
        Steps(scene, 1);
    }
};

} // namespace

TEST(PhysicsContacts, TriggerBeginAndEndReachBothSidesOnceEach) {
    ZoneFixture f;
    EXPECT_EQ(f.log, (Log_{"zone:TriggerEnter:ball", "ball:TriggerEnter:zone"}));
    Steps(f.scene, 5);
    EXPECT_EQ(f.log.size(), 2u) << "staying inside reports nothing more";
    f.log.clear();
    // The ball must travel more than 1.25 units to part: the zone's half width of 1 plus its own
    // radius of 0.25.
    f.ball->GetComponent<Rigidbody2D>()->SetVelocity({30, 0});
    Steps(f.scene, 10);
    EXPECT_EQ(f.log, (Log_{"zone:TriggerExit:ball", "ball:TriggerExit:zone"}));
}

// Every way a touching collider leaves the world ends the contact once for the side
// that stays; the side that leaves hears nothing more.
TEST(PhysicsContacts, LeavingWhileTouchingEndsTheContact) {
    struct Case {
        const char* name;
        std::function<void(ZoneFixture&)> leave;
        Log_ expected;
    };
    // Who hears the exit depends on what remains: a disabled collider leaves its object active, so
    // both sides log it, while a deactivated or destroyed object drops out and only its partner
    // does.
    const std::vector<Case> cases = {
        {"collider disabled",
         [](ZoneFixture& f) { f.ball->GetComponent<Collider2D>()->SetEnabled(false); },
         {"zone:TriggerExit:ball", "ball:TriggerExit:zone"}},
        {"object deactivated", [](ZoneFixture& f) { f.ball->SetActive(false); }, {"zone:TriggerExit:ball"}},
        {"object destroyed",
         [](ZoneFixture& f) {
             f.scene.Destroy(*f.ball);
             f.scene.EndFrame();
         },
         {"zone:TriggerExit:ball"}},
        {"destroyed, stepped before the end of the frame",
         [](ZoneFixture& f) {
             // The step runs while the destruction is still pending, so the exit must come from
             // here and not a second time from EndFrame.
             f.scene.Destroy(*f.ball);
             Steps(f.scene, 1);
         },
         {"zone:TriggerExit:ball"}},
        {"zone destroyed",
         [](ZoneFixture& f) {
             f.scene.Destroy(*f.zone);
             f.scene.EndFrame();
         },
         {"ball:TriggerExit:zone"}},
        {"body removed: the ball turns static, and static meets no static",
         [](ZoneFixture& f) {
             // Only the body component goes; the collider and the log stay on the ball, so both
             // sides still hear the exit.
             f.scene.Destroy(*f.ball->GetComponent<Rigidbody2D>());
             f.scene.EndFrame();
         },
         {"zone:TriggerExit:ball", "ball:TriggerExit:zone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ZoneFixture f;
        f.log.clear();
        c.leave(f);
        f.scene.EndFrame();
        // Further steps give a repeated or late event the chance to show up in the log.
        Steps(f.scene, 3);
        EXPECT_EQ(f.log, c.expected);
    }
}

TEST(PhysicsContacts, ReenablingStartsANewPair) {
    ZoneFixture f;
    f.log.clear();
    auto* col = f.ball->GetComponent<Collider2D>();
    // No step runs between the two calls, yet the old pair must end and a new one begin, with both
    // exits ahead of both enters.
    col->SetEnabled(false);
    col->SetEnabled(true);
    Steps(f.scene, 1);
    EXPECT_EQ(f.log, (Log_{"zone:TriggerExit:ball", "ball:TriggerExit:zone", "zone:TriggerEnter:ball",
                           "ball:TriggerEnter:zone"}));
}

TEST(PhysicsContacts, ReshapingATouchingColliderReportsNothing) {
    ZoneFixture f;
    f.log.clear();
    f.ball->GetComponent<CircleCollider2D>()->SetRadius(0.3f);
    // The radius becomes 0.3 * 1.5 = 0.45, still well inside the zone's half width of 1, so the
    // overlap never breaks.
    f.ball->transform().SetLocalScale({1.5f, 1.5f});
    Steps(f.scene, 2);
    EXPECT_TRUE(f.log.empty());
    f.ball->GetComponent<Collider2D>()->SetIsTrigger(true);
    Steps(f.scene, 1);
    EXPECT_TRUE(f.log.empty()) << "trigger stays trigger: the zone is one";
}

TEST(PhysicsContacts, TurningATouchingColliderIntoATriggerSwitchesTheKind) {
    Scene scene("Kind");
    Log_ log;
    Box(scene, "floor", {0, -0.5f}, {10, 1});
    auto& box = Box(scene, "box", {0, 0.5f}, {1, 1});
    Body(box);
    box.AddComponent<ContactLog>(&log);
    // The box starts with its underside at 0, level with the floor's top, and these steps
    // establish the collision whose events are then cleared.
    Steps(scene, 10);
    log.clear();
    box.GetComponent<Collider2D>()->SetIsTrigger(true);
    Steps(scene, 1);
    // The old kind ends before the new one begins. Only the box carries a log, so the floor's side
    // doesn't appear.
    EXPECT_EQ(log, (Log_{"box:CollisionExit:floor", "box:TriggerEnter:floor"}));
}

// Callbacks run after the step: a handler may disable, destroy and create colliders.
TEST(PhysicsContacts, HandlersMayChangeTheWorld) {
    struct Breaker : Component {
        void OnTriggerEnter2D(Collider2D& other) override {
            // Disabling the other collider and destroying this object both end the same pair, yet
            // the log below must hold a single exit.
            other.SetEnabled(false);
            auto& spawned = gameObject().scene().CreateGameObject("spawned");
            spawned.AddComponent<BoxCollider2D>();
            gameObject().scene().Destroy(gameObject());
        }
    };
    Scene scene("Handlers");
    Log_ log;
    auto& zone = Box(scene, "zone", {0, 0}, {2, 2}, true);
    zone.AddComponent<Breaker>();
    auto& a = scene.CreateGameObject("a");
    a.AddComponent<CircleCollider2D>();
    Body(a, RigidbodyType2D::Dynamic, 0);
    a.AddComponent<ContactLog>(&log);
    Steps(scene, 1);
    // Carries out the destruction the handler asked for, before the world steps again.
    scene.EndFrame();
    Steps(scene, 2);
    EXPECT_EQ(log, (Log_{"a:TriggerEnter:zone", "a:TriggerExit:zone"}));
    // The spawned collider has no body and so is static; it must not leave a pair with the zone
    // either.
    EXPECT_EQ(scene.GetFeature<PhysicsWorld>().ContactPairCount(), 0);
}

TEST(PhysicsContacts, CollisionsReachTheBodyObjectWithAnUpwardNormalOnLanding) {
    Scene scene("Landing");
    Log_ log;
    auto& floor = scene.CreateGameObject("floor");
    // The two segments join at x = 0, right under the hero, so the feet touch both at once.
    floor.AddComponent<EdgeCollider2D>().SetPoints({{-5, 0}, {0, 0}, {5, 0}});
    auto& hero = scene.CreateGameObject("hero");
    hero.transform().SetPosition({0, 1});
    Body(hero).SetFixedRotation(true);
    auto& heroLog = hero.AddComponent<ContactLog>(&log);
    // The collider sits on a child: the body's object hears its contacts too.
    auto& feet = scene.CreateGameObject("feet", &hero.transform());
    // The capsule is 1 high and centred on the hero, which therefore comes to rest at y = 0.5.
    feet.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1});
    feet.AddComponent<ContactLog>(&log);
    Steps(scene, 90);
    EXPECT_EQ(log, (Log_{"feet:CollisionEnter:floor", "hero:CollisionEnter:floor"}))
        << "two floor segments under the feet still make one pair";
    // The normal points from the floor towards the listener, hence up.
    EXPECT_NEAR(heroLog.lastNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hero.transform().Position().y, 0.5f, 0.02f);
    log.clear();
    // A jump by transform has to end the contact at the next step, just as moving away would.
    hero.transform().SetPosition({0, 3});
    Steps(scene, 1);
    EXPECT_EQ(log, (Log_{"feet:CollisionExit:floor", "hero:CollisionExit:floor"}));
}

TEST(PhysicsContacts, LayerMatrixDecidesWhoMeets) {
    // Settings: Crew (5) meets only Crew and Pad (6); everything else meets everything.
    struct Case {
        const char* name;
        int fallerLayer;
        int floorLayer;
        bool lands;
    };
    // Crew and default are tried in both roles, since the answer must not depend on which of them
    // falls.
    const Case cases[] = {
        {"default on default", 0, 0, true}, {"crew on default", 5, 0, false},
        {"default on crew", 0, 5, false},   {"crew on pad", 5, 6, true},
        {"crew on crew", 5, 5, true},       {"ui meets nothing", 7, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Scene scene("Layers");
        auto& floor = Box(scene, "floor", {0, 0}, {10, 1});
        floor.SetLayer(c.floorLayer);
        auto& faller = Box(scene, "faller", {0, 2}, {1, 1});
        faller.SetLayer(c.fallerLayer);
        Body(faller);
        Steps(scene, 60);
        // The floor's top is at 0.5 and the faller's half height is 0.5, so a landed box rests
        // near y = 1, while one that passes through must be below 0.5 by now.
        EXPECT_EQ(faller.transform().Position().y > 0.5f, c.lands);
    }
}

TEST(PhysicsContacts, LayerChangeAppliesAtTheNextStep) {
    Scene scene("Layers");
    Log_ log;
    auto& pad = Box(scene, "pad", {0, 0}, {2, 2}, true);
    pad.SetLayer(6);
    pad.AddComponent<ContactLog>(&log);
    // The crew box lies inside the pad from the start and has no gravity, so only the layers
    // decide whether they meet.
    auto& crew = Box(scene, "crew", {0, 0}, {0.5f, 0.5f});
    Body(crew, RigidbodyType2D::Dynamic, 0);
    crew.SetLayer(7); // UI: meets nothing
    Steps(scene, 2);
    EXPECT_TRUE(log.empty());
    crew.SetLayer(5);
    Steps(scene, 2);
    EXPECT_EQ(log, (Log_{"pad:TriggerEnter:crew"}));
    // Changing the matrix must also end a pair that is already touching, though neither object
    // moved or changed layer.
    scene.GetFeature<PhysicsWorld>().SetLayersCollide(5, 6, false);
    Steps(scene, 2);
    EXPECT_EQ(log, (Log_{"pad:TriggerEnter:crew", "pad:TriggerExit:crew"}));
}
