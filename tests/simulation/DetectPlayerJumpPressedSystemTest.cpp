#include "HeroFixture.h"

#include <cmath>

using namespace HeroFixture;

namespace {

bool Jumped(const FakeBody& body) {
    return body.velocity.y == 8;
}

} // namespace

using JumpGrace = Hero;

// Walk off the ledge, wait, then ask for a jump: within the grace period it happens.
TEST_F(JumpGrace, JumpAfterLeavingTheGround) {
    struct Case {
        float secondsAfter;
        bool jumps;
    };
    for (Case c : {Case{0, true}, Case{0.1f, true}, Case{0.15f, true}, Case{0.25f, false}, Case{1, false}}) {
        SCOPED_TRACE(c.secondsAfter);
        body.velocity = Vector2();
        input.jump = false;
        SetFloor(true);
        Frames(3); // the probe sees the floor; the next frame still counts as grounded
        SetFloor(false);
        Frame(); // the probe loses the floor: the last frame with Ground behind
        const int waits = static_cast<int>(std::lround(c.secondsAfter / Dt));
        Frames(waits);
        input.jump = true;
        Frame();
        EXPECT_EQ(Jumped(body), c.jumps);
    }
}

TEST_F(JumpGrace, OneJumpPerGracePeriod) {
    SetFloor(true);
    Frame();
    SetFloor(false);
    input.jump = true;
    Frame(); // jumps off the last grounded frame
    ASSERT_TRUE(Jumped(body));
    body.velocity = Vector2();
    Frame(); // still within 0.2 s, but the period was used
    EXPECT_FALSE(Jumped(body));
}

TEST_F(JumpGrace, HeldJumpJumpsAgainOnLanding) {
    input.jump = true;
    SetFloor(true);
    Frames(2); // the probe's Ground counts from the frame after it finds the floor
    ASSERT_TRUE(Jumped(body));
    SetFloor(false);
    Frames(30);
    body.velocity = Vector2(0, -2); // falling
    Frames(30);
    EXPECT_FALSE(Jumped(body));
    SetFloor(true);
    Frame(); // the probe finds the floor at the end of this frame
    Frame();
    EXPECT_TRUE(Jumped(body));
}

// Crouching freezes the grace period: requests are ignored, and after standing up the period
// goes on from where it stood, however long the crouch lasted.
TEST_F(JumpGrace, CrouchFreezesTheGracePeriod) {
    SetFloor(true);
    Frames(2);
    input.crouch = true;
    Frame();
    ASSERT_TRUE(player->isCrouch());
    SetFloor(false);
    input.jump = true;
    Frames(30);
    EXPECT_FALSE(Jumped(body));

    input.crouch = false;
    Frame(); // stands up: the period continues, one more frame of it gone
    EXPECT_FALSE(player->isCrouch());
    EXPECT_TRUE(Jumped(body));
}
