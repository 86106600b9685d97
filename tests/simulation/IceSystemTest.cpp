#include "HeroFixture.h"

using namespace HeroFixture;

using Ice = Hero;

TEST_F(Ice, CapsTheHorizontalSpeedOnly) {
    player->AddIceCounter(1);
    struct Case {
        Vector2 before;
        Vector2 after;
    };
    // The player steers nowhere, so the movement system eases towards 0 first; the cases
    // start from speeds it cannot bring under the cap in one frame.
    for (Case c : {Case{{0, 0}, {0, 0}}, Case{{6, 8}, {2, 8}}, Case{{-6, -1}, {-2, -1}}}) {
        body.velocity = c.before;
        Frame();
        EXPECT_EQ(body.velocity, c.after) << c.before.x;
    }
}

TEST_F(Ice, RunningOnIceStaysAtTheCapUntilTheLastSurfaceIsLeft) {
    SetFloor(true);
    input.movement = 1;
    Frames(60);
    ASSERT_NEAR(body.velocity.x, 5, 1e-3f);

    player->AddIceCounter(1); // onto the first strip
    Frame();
    EXPECT_EQ(body.velocity.x, 2);
    player->ReplaceIceCounter(2); // the second strip overlaps the first
    input.strengthen = true;
    Frames(10);
    EXPECT_EQ(body.velocity.x, 2);
    player->ReplaceIceCounter(1); // off one of them
    Frames(10);
    EXPECT_EQ(body.velocity.x, 2);

    player->RemoveIceCounter(); // off both
    Frame();
    EXPECT_GT(body.velocity.x, 2);
    Frames(60);
    EXPECT_NEAR(body.velocity.x, 10, 1e-3f);
}

TEST_F(Ice, JumpOnIceKeepsItsVerticalSpeed) {
    SetFloor(true);
    player->AddIceCounter(1);
    input.movement = -1;
    Frames(30);
    EXPECT_EQ(body.velocity.x, -2);
    input.jump = true;
    Frame();
    EXPECT_EQ(body.velocity, Vector2(0, 8));
}
