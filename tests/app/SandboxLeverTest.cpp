#include "SandboxRun.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider2D.h"
#include "level/OpenDoorAction.h"
#include "level/Switcher.h"

using Engine::Key;
using Gameplay::Game::View::OpenDoorAction;
using Gameplay::Game::View::Switcher;
using SandboxTest::SandboxRun;

namespace {

constexpr float LeverX = 22;

struct LeverScene {
    SandboxRun run;
    Switcher& lever = *run.Object("Lever").GetComponent<Switcher>();
    Engine::GameObject& glow = run.Object("Glow");
    OpenDoorAction& door = *run.Object("Door").GetComponent<OpenDoorAction>();

    /// Stands at `x` facing `right` (a one-frame tap turns the hero), then settles.
    void StandAt(float x, bool right) {
        run.PlaceOnFloor(x);
        run.Frames(2);
        Key turn = right ? Key::Right : Key::Left;
        run.Hold(turn);
        run.Frame();
        run.Hold(turn, false);
        run.PlaceOnFloor(x);
        run.Frames(3);
    }
    bool gesture = false;
    /// Presses activate for one frame; returns the frames until the lever flipped (or -1).
    int Activate(int wait = 45) {
        bool before = lever.IsOn();
        run.Hold(SandboxTest::InteractKey());
        run.Frame();
        gesture = run.Hero().gameObject().GetComponent<Engine::Animator>()->IsInState("activate");
        run.Hold(SandboxTest::InteractKey(), false);
        for (int frames = 1; frames <= wait; ++frames) {
            if (lever.IsOn() != before)
                return frames;
            run.Frame();
        }
        return lever.IsOn() != before ? wait + 1 : -1;
    }
};

} // namespace

TEST(SandboxLever, FlipsHalfASecondAfterActivateOnlyWhenTheHeroMayUseIt) {
    struct Case {
        const char* name;
        float x;
        bool facingRight;
        bool crouch;
        bool flips;
    };
    // The lever stands at x 22; the hero's centre is 0.23 below the lever's.
    const Case cases[] = {
        {"facing it, 1.5 away", LeverX - 1.5f, true, false, true},
        {"facing away, 1.5 behind", LeverX - 1.5f, false, false, false},
        {"facing away, 0.8 behind (within sqrt 2)", LeverX - 0.8f, false, false, true},
        {"crouched, facing it", LeverX - 0.8f, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LeverScene s;
        s.StandAt(c.x, c.facingRight);
        if (c.crouch) {
            s.run.Hold(Key::S);
            s.run.Frames(2); // the view reads the crouch of the frame before
            ASSERT_TRUE(s.run.Player().isCrouch());
        }
        ASSERT_EQ(s.run.Hero().Interactable(), &s.lever) << "the hero stands in the lever's area";
        EXPECT_EQ(s.glow.ActiveSelf(), c.flips) << "the highlight shows whether the lever may be used";
        int frames = s.Activate();
        if (c.flips) {
            // Pressed in frame 0; the flip lands in the frame in which 0.5 s have passed.
            EXPECT_GE(frames, 29);
            EXPECT_LE(frames, 31);
            EXPECT_TRUE(s.lever.IsOn());
        } else {
            EXPECT_EQ(frames, -1);
            EXPECT_FALSE(s.lever.IsOn());
        }
        // The gesture plays at once whenever activate is read, usable lever or not; crouched
        // the control is not even read.
        EXPECT_EQ(s.gesture, !c.crouch);
    }
}

TEST(SandboxLever, TheDoorFollowsTheLever) {
    LeverScene s;
    auto* doorCollider = s.run.Object("Door").GetComponent<Engine::Collider2D>();
    ASSERT_FALSE(s.door.IsOpen());
    ASSERT_TRUE(doorCollider->Enabled());

    s.StandAt(LeverX - 1, true);
    ASSERT_GT(s.Activate(), 0);
    EXPECT_TRUE(s.door.IsOpen());
    EXPECT_FALSE(doorCollider->Enabled());
    // The way is open: the hero walks through where the door stood.
    s.run.Hold(Key::Right);
    EXPECT_TRUE(s.run.FramesUntil([&] { return s.run.Position().x > 27; }, 180));
    s.run.Hold(Key::Right, false);

    s.StandAt(LeverX - 1, true);
    ASSERT_GT(s.Activate(), 0);
    EXPECT_FALSE(s.lever.IsOn());
    EXPECT_FALSE(s.door.IsOpen());
    EXPECT_TRUE(doorCollider->Enabled());
    s.run.Hold(Key::Right);
    s.run.Frames(120);
    EXPECT_LT(s.run.Position().x, 26) << "the closed door blocks the way";
}
