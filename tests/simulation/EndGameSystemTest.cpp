/*
 * Raises the level end on entities in the context and counts how often the player's view is
 * destroyed, with and without a player present.
 */
#include "HeroFixture.h"

using namespace HeroFixture;

using EndGame = Hero;

TEST_F(EndGame, DeathAndWinInOneFrameHideThePlayerOnce) {
    context().CreateEntity()->isEndGame(true);
    context().CreateEntity()->isEndGame(true);
    Frame();
    EXPECT_EQ(view.destroyed, 1);
    EXPECT_EQ(context().playerEntity(), player); // the entity stays until the tear-down
    Frames(3);
    EXPECT_EQ(view.destroyed, 1);
}

TEST_F(EndGame, LevelEndWithoutPlayerHidesNothing) {
    player->Destroy();
    context().CreateEntity()->isEndGame(true);
    EXPECT_NO_THROW(Frame());
    EXPECT_EQ(view.destroyed, 0);
}
