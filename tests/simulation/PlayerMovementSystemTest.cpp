/*
 * Tests the easing function alone, then the movement system through the hero fixture. Smooth
 * returns the next value and updates the rate through its reference, so the caller has to carry
 * the rate from frame to frame. The hero tests look for the same behaviour in the body's velocity:
 * no overshoot, and no change while time stands still.
 */
#include "simulation/PlayerMovementSystem.h"
#include "HeroFixture.h"

#include <cmath>
#include <ostream>

using namespace HeroFixture;

namespace {

struct SmoothCase {
    float deltaTime;
    float from;
    float to;
    float rate; // left from earlier frames (a push, a landing), towards the target
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// SmoothCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SmoothCase& c, std::ostream* os) {
    *os << "dt " << c.deltaTime << ", " << c.from << " -> " << c.to << ", rate " << c.rate;
}

class SmoothGuard : public ::testing::TestWithParam<SmoothCase> {};

} // namespace

// Over a whole ease, at any frame time and whatever rate it starts with, the value moves
// towards the target without passing it and the rate stays finite.
TEST_P(SmoothGuard, NeverPassesTheTargetAndKeepsTheRateFinite) {
    const SmoothCase c = GetParam();
    float value = c.from;
    float rate = c.rate;
    // At the shortest moving frame, 1/240 s, 400 steps make about 1.67 s, more than 16 times the
    // smoothing time of 0.1 s, so the slowest case has time to arrive as well.
    for (int i = 0; i < 400; ++i) {
        const float previous = value;
        value = PlayerMovementSystem::Smooth(value, c.to, rate, 0.1f, c.deltaTime);
        ASSERT_TRUE(std::isfinite(value) && std::isfinite(rate)) << "step " << i;
        // The bounds swap with the direction: a rising value stays between previous and the
        // target, a falling one between the target and previous.
        if (c.to > c.from) {
            ASSERT_LE(value, c.to) << "step " << i;
            ASSERT_GE(value, previous) << "step " << i;
        } else {
            ASSERT_GE(value, c.to) << "step " << i;
            ASSERT_LE(value, previous) << "step " << i;
        }
    }
    if (c.deltaTime == 0)
        EXPECT_EQ(value, c.from); // a paused frame moves nothing
    else
        EXPECT_NEAR(value, c.to, 1e-3f);
}

// The large rates would pass the target by themselves: 1000 for 1/60 s is about 16.7, with only 5
// to go. The long frames do the same for time, as 3 s is thirty smoothing times in one step.
INSTANTIATE_TEST_SUITE_P(FrameTimes, SmoothGuard,
                         ::testing::Values(SmoothCase{0, 0, 5, 0}, SmoothCase{0, 0, 5, 300},
                                           SmoothCase{1.0f / 240, 0, 5, 0}, SmoothCase{Dt, 0, 5, 0},
                                           SmoothCase{Dt, 0, 5, 1000}, SmoothCase{0.05f, 0, 10, 0},
                                           SmoothCase{0.1f, 0, 5, 0}, SmoothCase{0.1f, 0, 5, 200},
                                           SmoothCase{0.5f, 0, 5, 0}, SmoothCase{3.0f, 0, 5, 0},
                                           SmoothCase{Dt, 5, -5, 0}, SmoothCase{Dt, 5, -5, -1000},
                                           SmoothCase{0.5f, 10, -10, -100}));

TEST(Smooth, PausedFrameInTheMiddleOfAnEaseKeepsValueAndRate) {
    float rate = 0;
    float value = PlayerMovementSystem::Smooth(0, 5, rate, 0.1f, Dt);
    const float rateBefore = rate;
    ASSERT_GT(rateBefore, 0);
    EXPECT_EQ(PlayerMovementSystem::Smooth(value, 5, rate, 0.1f, 0), value);
    EXPECT_EQ(rate, rateBefore);
    // Arrived: a paused frame at the target leaves a zero rate, not 0/0.
    rate = 0;
    EXPECT_EQ(PlayerMovementSystem::Smooth(5, 5, rate, 0.1f, 0), 5);
    EXPECT_EQ(rate, 0);
}

// A smoothing time of 0 must not end in an infinite or NaN rate. One frame gets almost all the
// way, above 4.9 of 5.
TEST(Smooth, ZeroSmoothingTimeStillEasesWithoutPassing) {
    float rate = 0;
    const float value = PlayerMovementSystem::Smooth(0, 5, rate, 0, Dt);
    EXPECT_LE(value, 5);
    EXPECT_GT(value, 4.9f);
    EXPECT_TRUE(std::isfinite(rate));
}

using Movement = Hero;

TEST_F(Movement, RunningEasesToTheSpeedAndNeverOvershoots) {
    SetFloor(true);
    struct Case {
        bool strengthen;
        float steering;
        float speed;
    };
    // The rounds share one body, so each starts from the speed of the last: 0 to 5, 5 to 10, 10 to
    // -5, -5 to -10.
    for (Case c : {Case{false, 1, 5}, Case{true, 1, 10}, Case{false, -1, -5}, Case{true, -1, -10}}) {
        SCOPED_TRACE(c.speed);
        input.strengthen = c.strengthen;
        input.movement = c.steering;
        float previousMagnitude = std::fabs(body.velocity.x);
        for (int i = 0; i < 60; ++i) {
            Frame();
            // The product measures speed along the steering: -3 with steering -1 gives 3, and a
            // speed left from the other direction comes out negative.
            const float magnitude = body.velocity.x * c.steering;
            ASSERT_LE(magnitude, std::fabs(c.speed)) << "frame " << i;
            // The first frame has nothing to compare with: previousMagnitude is still an absolute
            // value, 10 after the second round, which counts as -10 in the new direction.
            if (i > 0) {
                ASSERT_GE(magnitude, previousMagnitude) << "frame " << i;
            }
            previousMagnitude = magnitude;
        }
        EXPECT_NEAR(body.velocity.x, c.speed, 1e-3f);
        // Reverse to the opposite side in the next round, through 0.
    }
}

TEST_F(Movement, NoSteeringKeepsTheHeroStill) {
    SetFloor(true);
    Frames(30);
    EXPECT_EQ(body.velocity, Vector2(0, 0));
}

TEST_F(Movement, VerticalVelocityIsLeftToThePhysics) {
    input.movement = 1;
    // The fake body has no gravity, so any y other than -3 afterwards would come from one of the
    // systems.
    body.velocity = Vector2(0, -3);
    Frame();
    EXPECT_EQ(body.velocity.y, -3);
    EXPECT_GT(body.velocity.x, 0);
}

TEST_F(Movement, PausedFramesFreezeTheEase) {
    SetFloor(true);
    input.movement = 1;
    Frames(3);
    const Vector2 before = body.velocity;
    // Frame() still passes 1/60 s; the scale is what stops the time the systems see.
    Engine::Time::SetTimeScale(0);
    Frames(5);
    EXPECT_EQ(body.velocity, before);
    Engine::Time::SetTimeScale(1);
    // One second is ten smoothing times, enough to finish the ease that the pause interrupted.
    Frames(60);
    EXPECT_NEAR(body.velocity.x, 5, 1e-3f);
}
