/*
 * Runs the knives, oven, saw, damage area and hovering object frame by frame and checks their
 * timing, movement, sounds and kills. Each test builds its own world, so signals, tweens and pools
 * start fresh. KnifeWorld and OvenWorld add builders that set a component's fields before it
 * wakes. Time moves on through Frame calls of 1/60 s, so seconds turn into frame counts, and
 * several checks allow a frame of slack for float countdowns. Kills are read from the deaths the
 * world records off the signal bus.
 */
#include "HazardKit.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "level/DamagableArea.h"
#include "level/DamageWithPauses.h"
#include "level/FlyObject.h"
#include "level/KnifeController.h"
#include "level/KnifeInstaller.h"
#include "level/Saw.h"
#include "level/SawObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Gameplay::Game;
using namespace Gameplay::Game::View;
using Gameplay::Common::SoundEffect;
using HazardKit::World;

namespace {

struct KnifeWorld : World {
    KnifeWorld() { KnifeInstaller{}.InstallBindings(container); }
    // Builds through the container, so the fields are set before the thrower is injected and
    // woken. The thrower gets no position of its own, which the kill test relies on when it puts
    // the hero at x = 2.
    KnifeController& Thrower(float firstDelay, float spawnTime, Engine::Vector2 direction = {1, 0},
                             float lifetime = 10, float speed = 3) {
        Engine::GameObject& go =
            Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                auto& o = s.CreateGameObject("Thrower", parent);
                auto& k = o.AddComponent<KnifeController>();
                k._firstKnifeDelay = firstDelay;
                k._spawnTime = spawnTime;
                k._direction = direction;
                k._lifetime = lifetime;
                k._speed = speed;
                return o;
            });
        return *go.GetComponent<KnifeController>();
    }
    KnifeView::Pool& Pool() { return container.Resolve<KnifeView::Pool>(); }
};

// Keeps the oven's parts at hand for the checks. audio and flame stay null until Oven() has run,
// so Clip() must not be called before it.
struct OvenWorld : World {
    std::shared_ptr<const Engine::AudioClip> on = HazardKit::Tone("on", 0.5f);
    std::shared_ptr<const Engine::AudioClip> off = HazardKit::Tone("off", 0.3f);
    std::shared_ptr<const Engine::AudioClip> loop = HazardKit::Tone("loop", 1.0f);
    Engine::AudioSource* audio = nullptr;
    Engine::GameObject* flame = nullptr;

    DamageWithPauses& Oven(DamageWithPauses::State start, float durationOn = 3, float durationOff = 3) {
        Engine::GameObject& go =
            Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                auto& o = s.CreateGameObject("Oven", parent);
                auto& trigger = o.AddComponent<Engine::BoxCollider2D>();
                trigger.SetIsTrigger(true);
                // Two by one units, so the 1 by 0.5 hero at the same position lies wholly inside
                // and touches the trigger from the first physics step.
                trigger.SetSize({2, 1});
                audio = &o.AddComponent<Engine::AudioSource>();
                flame = &s.CreateGameObject("Flame", &o.transform());
                auto& d = o.AddComponent<DamageWithPauses>();
                d.trigger = &trigger;
                d._startState = start;
                d.durationOn = durationOn;
                d.durationOff = durationOff;
                d._particlesOnActive = {flame};
                d._audioSource = audio;
                d._on = on;
                d._off = off;
                d._loop = loop;
                d._weaponType = WeaponType::Oven;
                d._weaponId = 12;
                d._deathSoundEffect = SoundEffect::DeathFromOven;
                return o;
            });
        return *go.GetComponent<DamageWithPauses>();
    }
    std::string Clip() const {
        // Clips are told apart by pointer, not by name. A null clip gives "none" and a foreign one
        // "?", so a wrong sound shows in the failure text.
        const auto& c = audio->Clip();
        return c == on ? "on" : c == off ? "off" : c == loop ? "loop" : c ? "?" : "none";
    }
};

} // namespace

TEST(KnifeController, ThrowsAtTheFirstDelayThenEverySpawnTime) {
    KnifeWorld w;
    KnifeController& thrower = w.Thrower(0.5f, 2);
    std::vector<int> throwFrames;
    // 300 frames are 5 s: room for throws near frames 30, 150 and 270, while a fourth would come
    // only near frame 390.
    for (int frame = 1; frame <= 300; ++frame) {
        int before = thrower.Thrown();
        w.Frame();
        if (thrower.Thrown() != before)
            throwFrames.push_back(frame);
    }
    // 0.5 s, 2.5 s, 4.5 s: each at the first frame whose countdown reaches zero. A float
    // countdown of 2 s in 1/60 s steps may end one frame late, and that frame is not
    // taken back from the next interval.
    ASSERT_EQ(throwFrames.size(), 3u) << ::testing::PrintToString(throwFrames);
    EXPECT_NEAR(throwFrames[0], 30, 1);
    for (std::size_t i = 1; i < 3; ++i)
        EXPECT_NEAR(throwFrames[i] - throwFrames[i - 1], 120, 1) << "knife " << i;
}

TEST(KnifeController, ThePoolHoldsEveryThrowersKnivesInFlightOnceTheLevelIsBuilt) {
    KnifeWorld w;
    KnifeController& fast = w.Thrower(0.1f, 0.5f, {1, 0}, 2); // four in flight, one spare
    w.Thrower(0.2f, 2, {-1, 0}, 2);                           // one, one spare
    w.Thrower(0.3f, 0.01f, {0, 1}, 100);                      // a flood: capped up front
    // Asked before any frame has run, so this is a forecast from the fields, not a count of live
    // knives: lifetime 2 over spawn time 0.5 gives 4, plus one spare.
    EXPECT_EQ(fast.KnivesInFlight(), 5u);
    w.Frame();
    const std::size_t built = w.Pool().NumTotal();
    // The pool's own three starting knives are part of these 23, not added to them. No thrower has
    // fired yet, as the shortest first delay, 0.1 s, is six frames. The third thrower alone would
    // need 100 / 0.01 = 10000 knives and is held to 16.
    EXPECT_EQ(built, 5u + 2u + 16u) << "made while the level was built";
    KnifeView::Pool& pool = w.Pool();
    for (int i = 0; i < 300 && pool.NumTotal() == built; ++i)
        w.Frame();
    EXPECT_GT(pool.NumTotal(), built) << "the flood still gets its knives, made as they are thrown";
}

TEST(KnifeView, FliesInItsOwnFrameAndGoesBackToThePool) {
    KnifeWorld w;
    KnifeView::Pool& pool = w.Pool();
    ASSERT_EQ(pool.NumTotal(), 3u) << "the pool starts with three knives";
    // This direction is twice unit length. Were it not normalised, the knife would cover 3 units
    // in the 30 frames instead of the 1.5 checked below.
    KnifeView& straight = pool.Spawn({0, 0}, {2, 0}, 3, 1);
    EXPECT_EQ(straight.Direction(), (Engine::Vector2{1, 0})) << "normalised";
    KnifeView& turned = pool.Spawn({0, 5}, {1, 0}, 3, 1);
    // The knife's own {1, 0} now points along world +y, so half a second at speed 3 takes it from
    // y = 5 to 6.5 and leaves x alone.
    turned.transform().SetRotation(90);
    w.Frames(30);
    EXPECT_NEAR(straight.transform().Position().x, 1.5f, 0.01f);
    EXPECT_NEAR(straight.transform().Position().y, 0, 1e-4f);
    EXPECT_NEAR(turned.transform().Position().x, 0, 1e-4f)
        << "a knife turned by 90 degrees flies across its direction";
    EXPECT_NEAR(turned.transform().Position().y, 6.5f, 0.01f);
    EXPECT_EQ(pool.NumActive(), 2u);
    // Makes 61 frames in all: the one-second lifetime is 60, and one more lets the float countdown
    // run out.
    w.Frames(31);
    EXPECT_EQ(pool.NumActive(), 0u) << "a knife lives its lifetime, then goes back";
    EXPECT_FALSE(straight.InFlight());
    EXPECT_EQ(pool.NumTotal(), 3u);
}

// The knife leaves after 0.1 s, six frames, and flies 0.1 units a frame. The hero's near edge is
// at x = 1.5, about 15 frames further, so 40 frames are enough. The next throw is 5 s later, which
// keeps the deaths at exactly one.
TEST(KnifeView, AFlyingKnifeKills) {
    KnifeWorld w;
    w.Thrower(0.1f, 5, {1, 0}, 3, 6);
    w.Player({2, 0});
    w.Frames(40);
    ASSERT_EQ(w.deaths.size(), 1u);
    EXPECT_EQ(w.deaths[0].WeaponType, WeaponType::Knife);
}

TEST(KnifeController, BadThrowsAreRefusedWhenTheLevelLoads) {
    struct Case {
        const char* fields;
        const char* field;
    };
    const Case cases[] = {
        {R"("spawnTime": 0)", "spawnTime"},      {R"("spawnTime": -1)", "spawnTime"},
        {R"("direction": [0, 0])", "direction"}, {R"("speed": -3)", "speed"},
        {R"("lifetime": -1)", "lifetime"},       {R"("firstKnifeDelay": -1)", "firstKnifeDelay"}};
    for (const Case& c : cases) {
        KnifeWorld w;
        Engine::Log::Capture log;
        // Each thrower sets just one field, the bad one, and leaves the rest at their defaults, so
        // the single error expected has to name that field.
        std::string text = std::string(R"({ "version": 1, "root": { "name": "Thrower", "components": [
            { "type": "KnifeController", )") +
                           c.fields + R"( } ] } })";
        Engine::GameObject& go = w.container.Instantiate(*Engine::Prefab::Parse(text, "levels/Knives.json"));
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.fields;
        const std::string& message = log.Entries().back().message;
        EXPECT_NE(message.find("levels/Knives.json: object 'Thrower'"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + c.field + "'"), std::string::npos) << message;
        // Two seconds without a throw show that the refusal lasts beyond the message logged at
        // load.
        w.Frames(120);
        EXPECT_EQ(go.GetComponent<KnifeController>()->Thrown(), 0) << "a refused thrower throws nothing";
    }
}

TEST(DamageWithPauses, OffIsSurvivableOnKillsWithTheOvensWeapon) {
    OvenWorld w;
    // Arguments are the start state, the on time and the off time, so this oven stays cold for one
    // second, 60 frames. The hero is inside the trigger throughout: frame 50 falls before the
    // switch and frame 65 after it, so the death comes from the change of state, not from a fresh
    // touch.
    DamageWithPauses& oven = w.Oven(DamageWithPauses::State::Off, 3, 1);
    w.Player({0, 0});
    w.Frames(50);
    EXPECT_TRUE(w.deaths.empty()) << "a cold oven is safe to touch";
    EXPECT_FALSE(w.flame->ActiveSelf());
    w.Frames(15);
    EXPECT_EQ(oven.CurrentState(), DamageWithPauses::State::On);
    EXPECT_TRUE(w.flame->ActiveSelf());
    ASSERT_EQ(w.deaths.size(), 1u) << "switching on under the hero kills";
    EXPECT_EQ(w.deaths[0].WeaponType, WeaponType::Oven);
    EXPECT_EQ(w.deaths[0].WeaponId, 12);
    EXPECT_FLOAT_EQ(w.effects->Volume(), 0.04f);
}

TEST(DamageWithPauses, StartingOnIsLethalAtOnceAndPlaysOnThenTheLoop) {
    OvenWorld w;
    w.Oven(DamageWithPauses::State::On);
    // Read before any frame has run: an oven that starts on sets its clip while it is being built.
    EXPECT_EQ(w.Clip(), "on");
    w.Player({0, 0});
    w.Frame();
    EXPECT_EQ(w.deaths.size(), 1u) << "lethal from its first frame";
    w.Frames(31); // the on clip lasts 0.5 s
    EXPECT_EQ(w.Clip(), "loop");
    EXPECT_TRUE(w.audio->Loop());
}

// On for 0.2 s is 12 frames, so by frame 15 the oven is off and has the off clip. The routine
// begun when it went on still waits out the 0.5 s on clip, 30 frames, and by frame 35 has put the
// loop in place of the off clip, though the oven itself stays off for 3 s.
TEST(DamageWithPauses, TheLoopStartsEvenIfTheOvenWentOffFirst) {
    OvenWorld w;
    DamageWithPauses& oven = w.Oven(DamageWithPauses::State::On, 0.2f, 3);
    w.Frames(15);
    EXPECT_EQ(oven.CurrentState(), DamageWithPauses::State::Off);
    EXPECT_EQ(w.Clip(), "off");
    w.Frames(20);
    EXPECT_EQ(w.Clip(), "loop") << "the switching-on routine is not cancelled";
}

TEST(DamageWithPauses, SoundOffStartsNoOvenSound) {
    OvenWorld w;
    w.sound->EnableSound(false);
    DamageWithPauses& oven = w.Oven(DamageWithPauses::State::On, 0.5f, 0.5f);
    // 200 frames pass through six half-second states, so switching on and switching off are both
    // tried in silence.
    w.Frames(200);
    EXPECT_EQ(w.Clip(), "none");
    EXPECT_NE(oven.RemainingSeconds(), 0.0f) << "it still cycles";
}

TEST(Saw, SwingsTheBladeClockwiseAboutThePivotAndSpinsIt) {
    World w;
    auto& root = w.scene.CreateGameObject("Saw");
    auto& pivot = w.scene.CreateGameObject("Pivot", &root.transform());
    auto& blade = w.scene.CreateGameObject("Blade", &root.transform());
    blade.transform().SetLocalPosition({0, -2});
    auto& line = root.AddComponent<Engine::LineRenderer>();
    auto& saw = root.AddComponent<Saw>();
    saw._speed = 90;
    saw._point = &pivot;
    saw._saw = &blade;
    saw._line = &line;
    auto& spin = blade.AddComponent<SawObject>();
    spin._sawSpeed = 180;
    auto& arm = w.scene.CreateGameObject("Arm", &root.transform());
    saw._arm = &arm;
    // The arm lies from the pivot to the blade, however the blade got there.
    auto armFollows = [&](const char* when) {
        // With the blade 2 below the pivot, the vector is {0, -2}, the angle -90 and the length 2,
        // which the arm must carry as its x scale.
        Engine::Vector2 along = blade.transform().Position() - pivot.transform().Position();
        float angle = std::atan2(along.y, along.x) * Engine::Mathf::Rad2Deg;
        EXPECT_NEAR(std::remainder(arm.transform().Rotation() - angle, 360.0f), 0, 0.05f) << when;
        EXPECT_NEAR(arm.transform().LocalScale().x, along.Length(), 1e-4f) << when;
        EXPECT_EQ(arm.transform().Position(), pivot.transform().Position()) << when;
    };
    w.Frames(60);
    armFollows("after a quarter turn");
    // A quarter turn clockwise takes the blade from below the pivot to its left.
    EXPECT_NEAR(blade.transform().Position().x, -2, 0.01f);
    EXPECT_NEAR(blade.transform().Position().y, 0, 0.01f);
    // Swing 90 and spin 180, both clockwise, make -270. Adding 720 keeps fmod's argument positive:
    // 450 modulo 360 is 90.
    EXPECT_NEAR(std::fmod(blade.transform().Rotation() + 720, 360), 90, 0.1f)
        << "a quarter turn of the swing and half a turn of its own, both clockwise";
    ASSERT_EQ(line.PositionCount(), 2);
    EXPECT_EQ(line.GetPosition(0), blade.transform().Position());
    EXPECT_EQ(line.GetPosition(1), pivot.transform().Position());
    w.Frames(3600);
    armFollows("after a minute of swinging");
    blade.transform().SetLocalPosition({3, 1}); // moved by something else
    w.Frames(1);
    armFollows("after the blade was moved by hand");
}

TEST(Saw, TurnsItsBladesSpinAsTheTwoWouldAndHandsItBackWhenOff) {
    World w;
    auto& root = w.scene.CreateGameObject("Saw");
    root.transform().SetPosition({3, 1});
    root.transform().SetRotation(30); // the blade's world rotation goes through its parent's
    auto& pivot = w.scene.CreateGameObject("Pivot", &root.transform());
    auto& blade = w.scene.CreateGameObject("Blade", &root.transform());
    blade.transform().SetLocalPosition({0, -2});
    auto& saw = root.AddComponent<Saw>();
    saw._speed = 90;
    saw._point = &pivot;
    saw._saw = &blade;
    auto& spin = blade.AddComponent<SawObject>();
    spin._sawSpeed = 540;
    auto& arm = w.scene.CreateGameObject("Arm", &root.transform());
    saw._arm = &arm;
    // The blade's rotation as the swing's and the spin's own writes would leave it.
    auto& twin = w.scene.CreateGameObject("Twin", &root.transform());
    // Steps the world, then repeats on the twin the turns the enabled parts should have made,
    // swing before spin: 90 / 60 = 1.5 and 540 / 60 = 9 degrees a frame. Keep this order and the
    // world-space writes, because the checks compare floats exactly and another route could round
    // differently. The twin hangs under the same root, so the parent's 30 degrees enter in the
    // same way.
    auto twinFrames = [&](int n, bool swing, bool turn) {
        for (int i = 0; i < n; ++i) {
            w.Frame();
            Engine::Transform& t = twin.transform();
            if (swing)
                t.SetRotation(t.Rotation() + -saw._speed * Engine::Time::DeltaTime());
            if (turn)
                t.SetRotation(t.Rotation() - spin._sawSpeed * Engine::Time::DeltaTime());
        }
    };
    twinFrames(1, false, false); // both start; nothing has turned yet
    twin.transform().SetLocalRotation(blade.transform().LocalRotation());
    twinFrames(300, true, true);
    EXPECT_EQ(blade.transform().LocalRotation(), twin.transform().LocalRotation());

    saw.SetEnabled(false); // the blade spins on its own, in place
    const Engine::Vector2 still = blade.transform().Position();
    twinFrames(30, false, true);
    EXPECT_EQ(blade.transform().LocalRotation(), twin.transform().LocalRotation());
    EXPECT_EQ(blade.transform().Position(), still);
    saw.SetEnabled(true);
    twinFrames(30, true, true);
    EXPECT_EQ(blade.transform().LocalRotation(), twin.transform().LocalRotation()) << "not turned twice";

    spin.SetEnabled(false); // only the swing turns it
    twinFrames(30, true, false);
    EXPECT_EQ(blade.transform().LocalRotation(), twin.transform().LocalRotation());
    spin.SetEnabled(true);
    twinFrames(30, true, true);
    EXPECT_EQ(blade.transform().LocalRotation(), twin.transform().LocalRotation());

    // The arm stays laid from the pivot when the whole saw or the arm itself is moved.
    root.transform().SetPosition({-4, 2});
    twinFrames(1, true, true);
    EXPECT_EQ(arm.transform().Position(), pivot.transform().Position());
    arm.transform().SetLocalPosition({5, 5});
    twinFrames(1, true, true);
    EXPECT_EQ(arm.transform().Position(), pivot.transform().Position());

    w.scene.Destroy(spin); // the swing goes on without it (ASan would tell of a stale turn)
    w.scene.EndFrame();
    // The last argument must stay false from here on: with it true the lambda reads the speed of
    // spin, which has just been destroyed.
    twinFrames(10, true, false);
    EXPECT_EQ(blade.transform().LocalRotation(), twin.transform().LocalRotation());
}

TEST(Saw, ABladeAsleepWhenTheSawStartsSpinsOnItsOwn) {
    for (bool wake : {true, false}) {
        SCOPED_TRACE(wake ? "woken later" : "destroyed asleep");
        World w;
        auto& root = w.scene.CreateGameObject("Saw");
        auto& pivot = w.scene.CreateGameObject("Pivot", &root.transform());
        auto& blade = w.scene.CreateGameObject("Blade", &root.transform());
        blade.transform().SetLocalPosition({0, -2});
        // Put to sleep before the SawObject is added, so that component is still unwoken when the
        // saw starts.
        blade.SetActive(false);
        auto& saw = root.AddComponent<Saw>();
        saw._point = &pivot;
        saw._saw = &blade;
        auto& spin = blade.AddComponent<SawObject>();
        spin._sawSpeed = 540;
        w.Frames(3);
        if (wake) {
            blade.SetActive(true);
            // The woken blade gets one frame to start, and the next one is measured. The saw keeps
            // its default speed, so the expected step is taken from _speed.
            w.Frames(1);
            const float before = blade.transform().LocalRotation();
            w.Frames(1);
            EXPECT_NEAR(blade.transform().LocalRotation() - before, -(saw._speed + 540) / 60.0f, 1e-3f)
                << "swung and spun, each once a frame";
        } else {
            w.scene.Destroy(blade); // never woken: the saw must not keep it (ASan would tell)
            w.scene.EndFrame();
            saw._saw = nullptr;
            w.Frames(3);
        }
    }
}

TEST(SawObject, SoundOffStopsTheBladeLoopWhenMade) {
    for (bool soundOn : {true, false}) {
        World w;
        w.sound->EnableSound(soundOn);
        Engine::AudioSource* audio = nullptr;
        w.Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
            auto& o = s.CreateGameObject("Blade", parent);
            auto& blade = o.AddComponent<SawObject>();
            // It plays on awake, so it can start after the blade has woken, and a stop made at the
            // blade's own waking would come too early. Checking after a full frame covers that
            // order.
            audio = &o.AddComponent<Engine::AudioSource>(); // wakes after the blade
            audio->SetClip(HazardKit::Tone("buzz"));
            audio->SetLoop(true);
            audio->SetPlayOnAwake(true);
            blade._audioSource = audio;
            return o;
        });
        w.Frame();
        EXPECT_EQ(audio->IsPlaying(), soundOn);
    }
}

TEST(DamagableArea, CountsDownWhileTouchedAndDropsItsTimerAtTheFirstExit) {
    World w;
    auto& go = w.scene.CreateGameObject("Area");
    auto& box = go.AddComponent<Engine::BoxCollider2D>();
    box.SetIsTrigger(true);
    auto& area = go.AddComponent<DamagableArea>();
    Engine::GameObject& hero = w.Player({0, 0});
    // The first frame brings the contact and about 30 count down. Half a second gone with 2.5 left
    // means the default countdown is 3 s, and the tolerance is a little over one frame.
    w.Frames(31);
    EXPECT_NEAR(area.RemainingSeconds(), 2.5f, 0.02f);
    hero.transform().SetPosition({10, 0});
    w.Frames(2);
    EXPECT_FALSE(area.HasTimer());
    hero.transform().SetPosition({0, 0});
    w.Frames(2);
    EXPECT_FALSE(area.HasTimer()) << "after an exit the area holds no countdown";
    EXPECT_TRUE(w.deaths.empty());
}

TEST(FlyObject, HoversUpAndBackForever) {
    World w;
    Engine::GameObject& go = w.Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
        auto& o = s.CreateGameObject("Fly", parent);
        o.transform().SetPosition({1, 2});
        auto& fly = o.AddComponent<FlyObject>();
        fly._sprite = &o.AddComponent<Engine::SpriteRenderer>();
        fly._offset = 0.3f;
        fly._duration = 1;
        return o;
    });
    // Up 0.3 in one second from y = 2, then back in the next: the checks fall on frames 61, 121
    // and 181, one frame past each whole second. The third shows that the sequence repeats and
    // does not end after one round.
    w.Frames(61);
    EXPECT_NEAR(go.transform().Position().y, 2.3f, 0.01f);
    w.Frames(60);
    EXPECT_NEAR(go.transform().Position().y, 2.0f, 0.01f);
    w.Frames(60);
    EXPECT_NEAR(go.transform().Position().y, 2.3f, 0.01f);
    w.scene.Destroy(go);
    w.Frame();
    EXPECT_EQ(w.tweens.ActiveCount(), 0) << "its sequence dies with it";
}
