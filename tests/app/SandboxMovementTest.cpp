/*
 * Drives the hero of the headless Sandbox scene with scripted keys and checks its speed, position,
 * contacts and collider after each frame. A test builds its own SandboxRun, lets the hero settle,
 * changes keys with Hold, runs frames and then reads the result. Hold only records a key, and the
 * next frame applies it, so a check placed between Hold and a frame would still see the old state.
 * Cases in a loop get a fresh run each, so no key, position or velocity leaks from one case into
 * the next. Durations are counted in frames of 1/60 s.
 */
#include "SandboxRun.h"

#include "engine/anim/Animator.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "level/CameraFollow.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

using Engine::Key;
using Gameplay::Game::View::Bounds2D;
using Gameplay::Game::View::CameraFollow;
using SandboxTest::SandboxRun;

namespace {

// Slack for float comparisons of speeds and collider edges. Checks that need a looser or an exact
// match state their own tolerance.
constexpr float Eps = 1e-4f;

} // namespace

TEST(SandboxMovement, RunningEasesToItsSpeedAndNeverOvershoots) {
    struct Case {
        const char* name;
        bool strengthen;
        float speed;
    };
    for (Case c : {Case{"walk", false, 5}, Case{"strengthened", true, 10}}) {
        SCOPED_TRACE(c.name);
        SandboxRun run;
        run.Frames(5); // settle on the ledge
        ASSERT_TRUE(run.Player().hasGround()) << "the hero starts standing on the ledge";
        run.Hold(Key::Right);
        if (c.strengthen)
            run.Hold(Key::E);
        // Starting from 0 also forbids a first step to the left, because the first frame is then
        // compared with -Eps.
        float last = 0;
        bool reached = false;
        // The callback runs after each of the 45 frames, so a brief overshoot is caught even if
        // the speed has settled again by the end.
        run.Frames(45, [&] {
            float vx = run.Velocity().x;
            EXPECT_GE(vx, last - Eps) << "easing towards the speed never turns back";
            EXPECT_LE(vx, c.speed + Eps) << "never past the speed";
            last = vx;
            reached = reached || vx > c.speed - 1e-3f;
            // Only the walking case is held to the ground. At 5 units/s it covers less than 3.75
            // units in 45 frames, while the strengthened hero may go up to twice as far.
            if (!c.strengthen) { // still on the ledge: no jitter, no hop
                EXPECT_TRUE(run.Player().hasGround());
                EXPECT_LT(std::abs(run.Velocity().y), 0.05f);
            }
        });
        EXPECT_TRUE(reached) << "the speed is reached within 0.75 s; last " << last;
        EXPECT_GT(run.Hero().transform().LocalScale().x, 0) << "facing right";
    }
}

// What the player sees of the hero on the ground: no vertical jitter, no flicker of the
// ground contact, no creeping while standing (2 s), an even pace while running (1.5 s of
// floor before the ice).
TEST(SandboxMovement, OnTheGroundTheHeroNeitherJittersNorDrifts) {
    struct Case {
        const char* name;
        // Because 0 means "do not move the hero", a case cannot ask for the floor at x = 0 itself.
        float floorX; // 0: the ledge where the hero starts
        bool run;
        int frames;
    };
    const Case cases[] = {
        {"standing on the ledge", 0, false, 120},
        {"standing on the floor", 1, false, 120},
        {"standing on ice", 13.5f, false, 120},
        {"running on the floor", -1.5f, true, 90},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxRun run;
        run.Frames(3);
        if (c.floorX != 0)
            run.PlaceOnFloor(c.floorX);
        run.Frames(10); // settle
        ASSERT_TRUE(run.Player().hasGround());
        if (c.run) {
            run.Hold(Key::Right);
            // The even pace can only be measured once easing is over. Easing takes at most 60
            // frames, under 5 units, and the 90 measured frames add 7.5, so a run from -1.5 ends
            // short of x = 11.
            ASSERT_TRUE(run.FramesUntil([&] { return run.Velocity().x > 5 - 1e-4f; }, 60));
        }
        const Engine::Vector2 start = run.Position();
        Engine::Vector2 last = start;
        int frame = 0;
        run.Frames(c.frames, [&] {
            ++frame;
            const Engine::Vector2 p = run.Position();
            EXPECT_LT(std::abs(p.y - last.y), 1e-3f) << "frame " << frame;
            EXPECT_TRUE(run.Player().hasGround()) << "frame " << frame;
            if (c.run) {
                // At 5 units/s a frame moves the hero 5 / 60 = 0.0833 units. A stutter shows here
                // even when the reported velocity stays constant.
                EXPECT_NEAR(p.x - last.x, 5.0f / 60, 1e-4f) << "frame " << frame;
            } else {
                // Compared exactly, because a standing hero must not move by even a rounding step.
                EXPECT_EQ(p.x, last.x) << "frame " << frame;
            }
            last = p;
        });
        // The check per frame alone would let a slow sink through: just under 0.001 a frame adds
        // up to nearly 0.12 over 120 frames.
        EXPECT_NEAR(last.y, start.y, 1e-3f) << "no drift";
        if (!c.run) {
            EXPECT_EQ(last.x, start.x);
        }
    }
}

TEST(SandboxMovement, ReversingEasesThroughZeroAndStopsAtTheOtherSpeed) {
    SandboxRun run;
    run.Hold(Key::Right);
    run.Frames(40);
    ASSERT_NEAR(run.Velocity().x, 5, 1e-3f);
    // Both key changes reach the game in the same next frame, so there is no frame with neither
    // key or with both held.
    run.Hold(Key::Right, false);
    run.Hold(Key::Left);
    bool crossed = false;
    run.Frames(45, [&] {
        EXPECT_GE(run.Velocity().x, -5 - Eps);
        crossed = crossed || run.Velocity().x < 0;
    });
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(run.Velocity().x, -5, 1e-3f);
    EXPECT_LT(run.Hero().transform().LocalScale().x, 0) << "facing left after steering left";
    run.Hold(Key::Left, false);
    run.Frames(45);
    EXPECT_NEAR(run.Velocity().x, 0, 1e-3f);
    // The scale's sign follows the last steering, not the velocity, which is back near 0 here.
    EXPECT_LT(run.Hero().transform().LocalScale().x, 0) << "stopping keeps the facing";
}

TEST(SandboxMovement, AJumpWhileRunningEndsItsFrameStraightUp) {
    SandboxRun run;
    run.Hold(Key::Right);
    run.Frames(40);
    ASSERT_NEAR(run.Velocity().x, 5, 1e-3f);
    run.Hold(Key::Space);
    // One frame only: the launch values are compared exactly, and a further frame would already
    // mix in gravity and the returning run speed.
    run.Frame();
    EXPECT_EQ(run.Velocity().x, 0);
    EXPECT_EQ(run.Velocity().y, 8);
    // Airborne, the run speed comes back.
    run.Frames(40);
    // A launch at 8 needs about 2 * 8 / 9.81 = 1.63 s, or 98 frames, to fall back to its starting
    // height, so after 40 frames the hero is still in the air.
    EXPECT_FALSE(run.Player().hasGround());
    EXPECT_NEAR(run.Velocity().x, 5, 1e-3f);
}

// The two cases bracket the grace time for a late jump: it must cover 0.1 s and be over by 0.25 s.
// Its exact length is left open.
TEST(SandboxMovement, AJumpJustAfterWalkingOffTheLedgeStillHappens) {
    struct Case {
        int framesAfter;
        bool jumps;
    };
    // 6 frames = 0.1 s, 15 frames = 0.25 s after the first frame without ground.
    for (Case c : {Case{6, true}, Case{15, false}}) {
        SCOPED_TRACE(c.framesAfter);
        SandboxRun run;
        run.Frames(3);
        run.Hold(Key::Right);
        ASSERT_TRUE(run.FramesUntil([&] { return !run.Player().hasGround(); }, 120)) << "walks off the ledge";
        // One less, because the frame that sees Space counts too. For 6, five frames pass here and
        // the jump is asked for in the sixth after ground was lost.
        run.Frames(c.framesAfter - 1);
        // Without this, a hero that had already landed could jump from the floor and the case
        // would say nothing about the grace time.
        ASSERT_FALSE(run.Player().hasGround()) << "still falling";
        run.Hold(Key::Space);
        run.Frame();
        if (c.jumps)
            EXPECT_EQ(run.Velocity().y, 8);
        else
            EXPECT_LT(run.Velocity().y, 0);
    }
}

TEST(SandboxMovement, CrouchedUnderTheCeilingTheHeroStandsOnlyOnceOut) {
    SandboxRun run;
    run.PlaceOnFloor(1);
    run.Frames(3);
    run.Hold(Key::S);
    run.Frame();
    ASSERT_TRUE(run.Player().isCrouch());
    const int crouchHash = Engine::Animator::StringToHash("crouch");
    auto* animator = run.Hero().gameObject().GetComponent<Engine::Animator>();
    EXPECT_TRUE(animator->GetBool(crouchHash)) << "the crouch pose shows in the same frame";

    run.Hold(Key::Right);
    // hasWall is what tells that the ceiling is overhead in this test. Crouch must still be held
    // on the way in, so S is released only after it turns true.
    ASSERT_TRUE(run.FramesUntil([&] { return run.Player().hasWall(); }, 120)) << "reaches the ceiling";
    run.Hold(Key::S, false); // released under the ceiling
    bool wasUnder = false;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            if (run.Player().hasWall()) {
                EXPECT_TRUE(run.Player().isCrouch()) << "stays crouched under the ceiling";
                wasUnder = true;
            }
            // Ends on the first frame without the ceiling. Input is handled before the probe
            // within a frame, so the hero is still crouched at that moment and needs one more
            // frame to stand.
            return !run.Player().hasWall();
        },
        240));
    EXPECT_TRUE(wasUnder);
    EXPECT_TRUE(run.Player().isCrouch()) << "the probe of this frame cleared the ceiling after the input";
    run.Frame();
    EXPECT_FALSE(run.Player().isCrouch()) << "stands in the first frame after leaving the ceiling";
    EXPECT_FALSE(animator->GetBool(crouchHash));
}

// A shelf whose underside (0.4 above the floor) is above the crouched body and below the
// standing one, hung from a cupboard that reaches over the head probes and 0.8 past the
// shelf (the levels' duck shelf): only a crouched hero gets under it, and one that lets go
// of crouch there stays down while any of it is under the shelf.
TEST(SandboxMovement, OnlyACrouchedHeroFitsUnderAShelfLowerThanItsBack) {
    constexpr float ShelfLeft = 8.6f, ShelfRight = 9.9f, Overhang = 0.8f;
    enum class Mode { Standing, Crouched, LetGoUnder };
    const std::pair<Mode, const char*> modes[] = {
        {Mode::Standing, "standing"}, {Mode::Crouched, "crouched"}, {Mode::LetGoUnder, "let go under it"}};
    for (auto [mode, name] : modes) {
        SCOPED_TRACE(name);
        SandboxRun run;
        // Takes two opposite corners and turns them into the centre and size the collider needs.
        // The shelf from (8.6, 0.4) to (9.9, 0.7) becomes centre (9.25, 0.55) and size (1.3, 0.3).
        auto box = [&](const char* label, float x0, float y0, float x1, float y1) {
            Engine::GameObject& go = run.Scene().CreateGameObject(label);
            go.SetLayer(1);
            go.transform().SetPosition({(x0 + x1) / 2, (y0 + y1) / 2});
            go.AddComponent<Engine::BoxCollider2D>().SetSize({x1 - x0, y1 - y0});
        };
        box("Duck Shelf", ShelfLeft, 0.4f, ShelfRight, 0.7f);
        box("Cupboard", ShelfLeft, 0.7f, ShelfRight + Overhang, 1.6f);
        auto* body = run.Hero().gameObject().GetComponent<Engine::CapsuleCollider2D>();
        // Copied before any crouch, as the reference for the shape that must come back at the end.
        const Engine::Vector2 standSize = body->Size(), standOffset = body->Offset();
        // Reads the collider anew on each call, so it gives the lower edge of the current shape,
        // relative to the hero's transform.
        auto bottom = [&] { return body->Offset().y - body->Size().y / 2; };
        const float standBottom = bottom();

        run.PlaceOnFloor(7.6f);
        run.Frames(3);
        run.Hold(Key::S, mode != Mode::Standing);
        run.Frame();
        if (mode != Mode::Standing) {
            // The collider offset is relative to the transform, which PlaceOnFloor sets at 0.37,
            // so adding 0.37 gives the height of the back above the floor.
            EXPECT_LT(body->Offset().y + body->Size().y / 2 + 0.37f, 0.4f)
                << "the crouched back is under 0.4";
            EXPECT_NEAR(bottom(), standBottom, Eps) << "the feet stay where they were";
        } else {
            EXPECT_EQ(body->Size(), standSize);
        }
        run.Hold(Key::Right);
        bool through = run.FramesUntil(
            [&] {
                float x = run.Position().x;
                // At x > 9.2 a body reaching 0.5 to each side spans 8.7 to 9.7, wholly between the
                // shelf's ends, so letting go there must not raise it.
                if (mode == Mode::LetGoUnder && x > ShelfLeft + 0.6f)
                    run.Hold(Key::S, false);
                // True while a span of 0.5 to each side of the hero overlaps the shelf, that is
                // for x between 8.1 and 10.4.
                if (mode != Mode::Standing && x - 0.5f < ShelfRight && x + 0.5f > ShelfLeft) {
                    EXPECT_TRUE(run.Player().isCrouch()) << "under the shelf at x " << x;
                    EXPECT_LT(std::abs(run.Velocity().y), 0.05f) << "nothing squeezes it at x " << x;
                }
                return x > ShelfRight + Overhang;
            },
            150);
        // The standing hero has to use up all 150 frames without getting past x = 10.7, while both
        // crouching modes must get there.
        EXPECT_EQ(through, mode != Mode::Standing) << "x " << run.Position().x;
        if (mode == Mode::Standing) {
            EXPECT_LT(run.Position().x, ShelfLeft - 0.45f) << "stopped at the shelf's edge";
        }

        run.Hold(Key::S, false);
        run.Frames(2);
        EXPECT_FALSE(run.Player().isCrouch());
        EXPECT_EQ(body->Size(), standSize) << "standing again, the body has its standing shape";
        EXPECT_EQ(body->Offset(), standOffset);
    }
}

TEST(SandboxMovement, IceCapsTheSpeedUntilTheLastStripIsLeft) {
    SandboxRun run;
    run.PlaceOnFloor(6.5f);
    run.Frames(3);
    run.Hold(Key::Right);
    int most = 0;
    bool cappedOnOne = false;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            auto& p = run.Player();
            // The counter exists only while ice is touched, so it has to be tested for before its
            // value is read.
            if (p.hasIceCounter()) {
                most = std::max(most, p.iceCounter().Value);
                EXPECT_LE(std::abs(run.Velocity().x), 2 + Eps) << "at x " << run.Position().x;
                // A value of 1 also occurs on entering the first strip. Requiring that 2 was seen
                // earlier picks out the later 1, after the first strip is left.
                cappedOnOne = cappedOnOne || (most == 2 && p.iceCounter().Value == 1);
            }
            return run.Position().x > 19;
        },
        600));
    EXPECT_EQ(most, 2) << "the overlap of the two strips is touched at once";
    EXPECT_TRUE(cappedOnOne) << "leaving the first strip keeps the cap while on the second";
    EXPECT_FALSE(run.Player().hasIceCounter());
    run.Frames(45);
    EXPECT_NEAR(run.Velocity().x, 5, 1e-3f) << "the speed recovers off the ice";
}

// Held against a wall, the hero must neither hang on it nor be slowed by it: a jump goes up
// and comes down along the wall as in open air, and no jump clears the sandbox's walls.
TEST(SandboxMovement, AJumpAgainstAWallSlidesDownItAtTheFreeFallRate) {
    struct Case {
        const char* name;
        const char* wall;
        float floorX; // 0: from the ledge where the hero starts
        Key toward;
        bool strengthen;
    };
    const Case cases[] = {
        {"left wall from the ledge", "Left Wall", 0, Key::Left, false},
        {"left wall, strengthened", "Left Wall", 0, Key::Left, true},
        {"right wall", "Right Wall", 37, Key::Right, false},
        {"right wall, strengthened", "Right Wall", 37, Key::Right, true},
        {"closed door", "Door", 23.5f, Key::Right, false},
    };
    constexpr float Gravity = 9.81f; // content/settings.json, physics.gravity
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SandboxRun run;
        run.Frames(3);
        if (c.floorX != 0)
            run.PlaceOnFloor(c.floorX);
        run.Frames(3);
        // Measured once before the approach, so the later gap and height checks rely on this wall
        // staying where it is.
        const Bounds2D wall = CameraFollow::BoundsOf(*run.Object(c.wall).GetComponent<Engine::Collider2D>());
        auto* body = run.Hero().gameObject().GetComponent<Engine::Collider2D>();
        // Free space between the facing sides of hero and wall; a negative value means they
        // overlap.
        auto gap = [&] {
            const Bounds2D hero = CameraFollow::BoundsOf(*body);
            return c.toward == Key::Left ? hero.min.x - wall.max.x : wall.min.x - hero.max.x;
        };
        run.Hold(c.toward);
        if (c.strengthen)
            run.Hold(Key::E);
        float lastX = run.Position().x;
        ASSERT_TRUE(run.FramesUntil(
            [&] {
                const float x = run.Position().x;
                const bool still = std::abs(x - lastX) < 1e-5f;
                lastX = x;
                // Both conditions are needed: a hero that has not got going yet is still as well,
                // and one close to the wall may still be moving.
                return still && gap() < 0.05f;
            },
            600))
            << "reaches the wall; gap " << gap();
        ASSERT_TRUE(run.Player().hasGround());
        const Engine::Vector2 start = run.Position();

        run.Hold(Key::Space);
        run.Frame();
        // Space is down for exactly one frame, so the landing cannot set off a second jump.
        run.Hold(Key::Space, false);
        const float launch = run.Velocity().y;
        ASSERT_GT(launch, 0) << "the jump starts";
        float top = start.y;
        float lastVy = launch;
        int airborne = 0;
        const bool landed = run.FramesUntil(
            [&] {
                // Tested first, so the landing frame, where the fall is stopped, is not compared
                // with free fall. If ground were still reported right after launch, the loop would
                // end at once and the height check below would fail.
                if (run.Player().hasGround())
                    return true;
                ++airborne;
                const float vy = run.Velocity().y;
                // Each frame in the air must change the speed by -9.81 / 60 = -0.1635, within 2 %.
                // Friction or a catch on the wall would show as a different step.
                EXPECT_NEAR(vy - lastVy, -Gravity / 60, 0.02f * Gravity / 60)
                    << "frame " << airborne << " in the air, at y " << run.Position().y;
                EXPECT_NEAR(run.Position().x, start.x, 0.01f) << "stays pressed to the wall";
                EXPECT_LT(CameraFollow::BoundsOf(*body).min.y, wall.max.y) << "never over the wall";
                lastVy = vy;
                top = std::max(top, run.Position().y);
                return false;
            },
            240);
        ASSERT_TRUE(landed) << "back on the ground";
        // The height of a free rise is v * v / (2 * g). A launch at 8 gives 64 / 19.62 = 3.26, of
        // which at least 3.10 must be reached.
        EXPECT_GT(top - start.y, 0.95f * launch * launch / (2 * Gravity)) << "rises as high as in open air";
        // For a launch at 8 the free flight is 97.9 frames, cut to 97, and two more are allowed
        // for whole-frame steps, so 99 at most.
        EXPECT_LE(airborne, static_cast<int>(2 * launch / Gravity * 60) + 2)
            << "no longer in the air than a free fall";
        EXPECT_NEAR(run.Position().y, start.y, 1e-3f) << "lands where it took off";
    }
}

TEST(SandboxMovement, UpJumpsDownCrouchesAndThePadsLightForTheKeys) {
    SandboxRun run;
    // A pad shows as pressed when its first child is hidden and its second is active. Checking
    // both catches a pad that shows the two pictures at once or neither.
    auto pressedShown = [&](const char* pad) {
        Engine::Transform& t = run.Object(pad).transform();
        return !t.GetChild(0).gameObject().ActiveSelf() && t.GetChild(1).gameObject().ActiveSelf();
    };
    run.Frames(10);
    EXPECT_FALSE(pressedShown("Jump Pad"));
    run.Hold(Key::Up);
    run.Frame();
    EXPECT_EQ(run.Velocity().y, 8) << "Up jumps";
    EXPECT_TRUE(pressedShown("Jump Pad"));
    EXPECT_FALSE(pressedShown("Crouch Pad"));
    run.Hold(Key::Up, false);
    run.Frames(60);
    EXPECT_FALSE(pressedShown("Jump Pad"));
    run.Hold(Key::Down);
    run.Frame();
    EXPECT_TRUE(run.Player().isCrouch()) << "Down crouches";
    EXPECT_TRUE(pressedShown("Crouch Pad"));
    // Down is released and A pressed for the same frame, so one frame has to put out one pad and
    // light the other.
    run.Hold(Key::Down, false);
    run.Hold(Key::A);
    run.Frame();
    EXPECT_FALSE(pressedShown("Crouch Pad"));
    EXPECT_TRUE(pressedShown("Left Pad"));
}
