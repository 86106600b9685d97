#include "HeroFixture.h"

using namespace HeroFixture;

using Jump = Hero;

TEST_F(Jump, JumpWhileRunningEndsItsFrameWithNoHorizontalSpeed) {
    SetFloor(true);
    input.movement = 1;
    Frames(60);
    ASSERT_NEAR(body.velocity.x, 5, 1e-3f);

    input.jump = true;
    Frame();
    EXPECT_EQ(body.velocity, Vector2(0, 8));
    EXPECT_FALSE(player->hasJumpSignal()); // consumed in the same frame

    input.jump = false;
    SetFloor(false); // airborne
    Frame();
    EXPECT_GT(body.velocity.x, 0);
    EXPECT_LT(body.velocity.x, 5);
    EXPECT_EQ(body.velocity.y, 8); // gravity is the physics' business
}

TEST_F(Jump, StrengthenedJumpUsesTheStrongerSpeed) {
    SetFloor(true);
    Frame();
    input.strengthen = true;
    input.jump = true;
    Frame();
    EXPECT_EQ(body.velocity, Vector2(0, 14));
}

TEST_F(Jump, PlayerWithoutJumpSpeedOrBodyKeepsOneWaitingSignal) {
    // A player object without physics cannot be launched; its request waits instead of
    // failing the next frame with a second signal.
    player->RemovePhysic();
    player->AddGround(&floor);
    input.jump = true;
    Frame();
    EXPECT_TRUE(player->hasJumpSignal());
    EXPECT_NO_THROW(Frames(20));
}
