#include "simulation/InputSystem.h"
#include "HeroFixture.h"

using namespace HeroFixture;

using Steering = Hero;

TEST_F(Steering, FacingFollowsSteeringAndStaysWhenItStops) {
    struct Step {
        float movement;
        float facing;
    };
    // 0 covers both "nothing held" and "left and right held together".
    for (Step s : {Step{-1, -1}, Step{0, -1}, Step{1, 1}, Step{0, 1}, Step{-1, -1}}) {
        SCOPED_TRACE(s.movement);
        input.movement = s.movement;
        Frame();
        EXPECT_EQ(player->input().Value, s.movement);
        EXPECT_EQ(player->direction().Value, Vector2(s.facing, 0));
    }
    EXPECT_EQ(context().inputEntity(), player); // the player's own Input
}

TEST_F(Steering, StrengthenSwitchesRunAndJumpSpeeds) {
    input.strengthen = true;
    Frame();
    EXPECT_EQ(player->speed().Value, 10);
    EXPECT_EQ(player->jumpSpeed().Value, 14);
    input.strengthen = false;
    Frame();
    EXPECT_EQ(player->speed().Value, 5);
    EXPECT_EQ(player->jumpSpeed().Value, 8);
}

using Crouching = Hero;

TEST_F(Crouching, CrouchFollowsTheControlWithRoomOverhead) {
    input.crouch = true;
    Frame();
    EXPECT_TRUE(player->isCrouch());
    Frames(3); // held: nothing changes
    EXPECT_TRUE(player->isCrouch());
    input.crouch = false;
    Frame();
    EXPECT_FALSE(player->isCrouch());
}

// Under a ceiling the hero stays down after the control is released, and stands in the first
// frame after the head probes come clear.
TEST_F(Crouching, StaysCrouchedUnderACeilingUntilTheFirstClearFrame) {
    SetCeiling(true);
    input.crouch = true;
    Frame();
    input.crouch = false;
    Frames(10);
    EXPECT_TRUE(player->isCrouch());
    ASSERT_TRUE(player->hasWall());
    EXPECT_EQ(player->wall().Value, &ceiling);

    SetCeiling(false);
    Frame(); // the head probes come clear at the end of this frame
    EXPECT_TRUE(player->isCrouch());
    EXPECT_FALSE(player->hasWall());
    Frame();
    EXPECT_FALSE(player->isCrouch());
}

TEST_F(Crouching, ACeilingDoesNotPullAStandingHeroDown) {
    SetCeiling(true);
    Frames(5);
    EXPECT_FALSE(player->isCrouch());
}

TEST(InputSystem, WithoutConfigurationEntityNamesTheMissingSystem) {
    GameContext context;
    FakeInput input;
    InputSystem system(context, input);
    context.CreateEntity()->isPlayer(true);
    try {
        system.Execute();
        FAIL() << "expected an error";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("InitGameConfigSystem"), std::string::npos) << e.what();
    }
}

TEST(InputSystem, DoesNothingWithoutPlayer) {
    GameContext context;
    FakeInput input;
    InputSystem system(context, input);
    EXPECT_NO_THROW(system.Execute());
    EXPECT_EQ(context.count(), 0);
}
