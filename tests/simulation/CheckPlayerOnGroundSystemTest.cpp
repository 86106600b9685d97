/*
 * Checks that the probe keeps the player's ground in step with the floor from frame to frame, and
 * finds only solids on layers within its mask.
 */
#include "simulation/CheckPlayerOnGroundSystem.h"
#include "HeroFixture.h"

using namespace HeroFixture;

using GroundProbe = Hero;

TEST_F(GroundProbe, GroundIsTheObjectUnderTheFeetWhileTouched) {
    SetFloor(true);
    Frame();
    ASSERT_TRUE(player->hasGround());
    EXPECT_EQ(player->ground().Value, &floor);
    Frames(2);
    EXPECT_EQ(player->ground().Value, &floor);
    SetFloor(false);
    Frame();
    EXPECT_FALSE(player->hasGround());
    Frame(); // nothing to remove: no error
    EXPECT_FALSE(player->hasGround());
}

TEST_F(GroundProbe, LayersOutsideTheMaskAreNeverFound) {
    // The same floor object, but one layer above the ground layer.
    query.solids.push_back({Vector2(0, 0), 5, GroundLayer + 1, &floor});
    Frames(2);
    EXPECT_FALSE(player->hasGround());
}
