#include "SandboxRun.h"

#include "engine/anim/Animator.h"

#include <cmath>
#include <vector>

using Engine::Key;
using SandboxTest::SandboxRun;

namespace {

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
        float last = 0;
        bool reached = false;
        run.Frames(45, [&] {
            float vx = run.Velocity().x;
            EXPECT_GE(vx, last - Eps) << "easing towards the speed never turns back";
            EXPECT_LE(vx, c.speed + Eps) << "never past the speed";
            last = vx;
            reached = reached || vx > c.speed - 1e-3f;
            if (!c.strengthen) { // still on the ledge: no jitter, no hop
                EXPECT_TRUE(run.Player().hasGround());
                EXPECT_LT(std::abs(run.Velocity().y), 0.05f);
            }
        });
        EXPECT_TRUE(reached) << "the speed is reached within 0.75 s; last " << last;
        EXPECT_GT(run.Hero().transform().LocalScale().x, 0) << "facing right";
    }
}

TEST(SandboxMovement, ReversingEasesThroughZeroAndStopsAtTheOtherSpeed) {
    SandboxRun run;
    run.Hold(Key::Right);
    run.Frames(40);
    ASSERT_NEAR(run.Velocity().x, 5, 1e-3f);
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
    EXPECT_LT(run.Hero().transform().LocalScale().x, 0) << "stopping keeps the facing";
}

TEST(SandboxMovement, AJumpWhileRunningEndsItsFrameStraightUp) {
    SandboxRun run;
    run.Hold(Key::Right);
    run.Frames(40);
    ASSERT_NEAR(run.Velocity().x, 5, 1e-3f);
    run.Hold(Key::Space);
    run.Frame();
    EXPECT_EQ(run.Velocity().x, 0);
    EXPECT_EQ(run.Velocity().y, 8);
    // Airborne, the run speed comes back.
    run.Frames(40);
    EXPECT_FALSE(run.Player().hasGround());
    EXPECT_NEAR(run.Velocity().x, 5, 1e-3f);
}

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
        run.Frames(c.framesAfter - 1);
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
    ASSERT_TRUE(run.FramesUntil([&] { return run.Player().hasWall(); }, 120)) << "reaches the ceiling";
    run.Hold(Key::S, false); // released under the ceiling
    bool wasUnder = false;
    ASSERT_TRUE(run.FramesUntil(
        [&] {
            if (run.Player().hasWall()) {
                EXPECT_TRUE(run.Player().isCrouch()) << "stays crouched under the ceiling";
                wasUnder = true;
            }
            return !run.Player().hasWall();
        },
        240));
    EXPECT_TRUE(wasUnder);
    EXPECT_TRUE(run.Player().isCrouch()) << "the probe of this frame cleared the ceiling after the input";
    run.Frame();
    EXPECT_FALSE(run.Player().isCrouch()) << "stands in the first frame after leaving the ceiling";
    EXPECT_FALSE(animator->GetBool(crouchHash));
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
            if (p.hasIceCounter()) {
                most = std::max(most, p.iceCounter().Value);
                EXPECT_LE(std::abs(run.Velocity().x), 2 + Eps) << "at x " << run.Position().x;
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
