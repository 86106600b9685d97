/*
 * Toggles the crouch control and checks the animator's parameter in the same frame, once counting
 * the writes and once with no animator on the entity.
 */
#include "simulation/CrouchSystem.h"
#include "HeroFixture.h"

using namespace HeroFixture;

using CrouchAnimation = Hero;

TEST_F(CrouchAnimation, AnimatorFollowsThePoseInTheSameFrame) {
    input.crouch = true;
    Frame();
    EXPECT_TRUE(animator.Bool(CrouchSystem::IsMoving));
    Frames(3); // no change: the parameter is not set again
    input.crouch = false;
    Frame();
    EXPECT_FALSE(animator.Bool(CrouchSystem::IsMoving));
    // Two writes are expected, one for going down and one for standing up.
    std::size_t crouchSets = 0;
    for (auto [hash, value] : animator.bools)
        crouchSets += hash == CrouchSystem::IsMoving ? 1 : 0;
    EXPECT_EQ(crouchSets, 2u);
}

TEST_F(CrouchAnimation, EntityWithoutAnimatorIsIgnored) {
    player->RemoveAnimator();
    input.crouch = true;
    EXPECT_NO_THROW(Frame());
    EXPECT_TRUE(player->isCrouch());
}
