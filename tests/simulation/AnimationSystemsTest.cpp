#include "HeroFixture.h"
#include "simulation/AnimationMoveSystem.h"
#include "simulation/AnimationOnGroundSystem.h"

using namespace HeroFixture;

using Animation = Hero;

TEST_F(Animation, ParametersFollowSteeringGroundAndFall) {
    input.movement = -1;
    body.velocity = Vector2(0, -3);
    Frame();
    EXPECT_EQ(animator.Float(AnimationMoveSystem::IsMoving), 1); // magnitude, not velocity
    EXPECT_FALSE(animator.Bool(AnimationOnGroundSystem::IsOnGround));
    EXPECT_EQ(animator.Float(AnimationOnGroundSystem::VerticalVelocity), -3);

    SetFloor(true);
    Frame(); // the animation runs before the probe: still in the air
    EXPECT_FALSE(animator.Bool(AnimationOnGroundSystem::IsOnGround));
    input.movement = 0;
    Frame();
    EXPECT_TRUE(animator.Bool(AnimationOnGroundSystem::IsOnGround));
    EXPECT_EQ(animator.Float(AnimationMoveSystem::IsMoving), 0); // this frame's steering
}
