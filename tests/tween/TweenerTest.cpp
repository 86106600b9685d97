/*
 * Checks tweening from the curves up: first the ease functions by themselves, then whole tweens
 * run through a Manager. A tween is made with a getter, a setter, an end value and a duration, its
 * settings are chained on, and updates then move it and write the local variable the test looks
 * at. Settings come before the first update, since a tween that has begun to play refuses a new
 * loop count. The tests mostly pick a linear ease, so that elapsed time maps straight onto the
 * value.
 */
#include "tween/Frames.h"

#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "tween/Ease.h"
#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Tween;
using TweenTest::Advance;
using TweenTest::FloatTo;

TEST(Ease, EndsAreExactAndShapesAreRight) {
    // The loop runs over the numeric values from 0 to OutElastic, so an ease declared after
    // OutElastic would not be covered until this bound moves.
    for (int e = 0; e <= static_cast<int>(Ease::OutElastic); ++e) {
        SCOPED_TRACE(e);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 0), 0);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1), 1);
        // Time outside 0..1 is clamped before the curve is applied; an unclamped InQuad would give
        // 0.25 at -0.5 instead of 0.
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), -0.5f), 0);
        EXPECT_EQ(Evaluate(static_cast<Ease>(e), 1.5f), 1);
    }
    struct Case {
        Ease ease;
        float t, expected;
    };
    // The in-out shapes are sampled away from the middle, where both halves meet at 0.5 and would
    // hide a mistake. InOutQuad at 0.25 is 2 * 0.25² = 0.125, and at 0.75 it mirrors that to 1 -
    // 0.125 = 0.875. InBounce is OutBounce turned round: 1 - 0.765625 = 0.234375.
    const Case cases[] = {
        {Ease::Linear, 0.5f, 0.5f},        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},    {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InSine, 0.5f, 0.2928932f},  {Ease::OutSine, 0.5f, 0.7071068f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InBounce, 0.5f, 0.234375f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << static_cast<int>(c.ease);

    // Back and elastic eases overshoot their end before settling.
    float maxBack = 0, maxElastic = 0, minInBack = 0;
    // Samples 0.01 to 0.99; the exact ends are left out because they are pinned to 0 and 1 above.
    for (int i = 1; i < 100; ++i) {
        maxBack = std::max(maxBack, Evaluate(Ease::OutBack, i / 100.0f));
        maxElastic = std::max(maxElastic, Evaluate(Ease::OutElastic, i / 100.0f));
        minInBack = std::min(minInBack, Evaluate(Ease::InBack, i / 100.0f));
    }
    EXPECT_GT(maxBack, 1.05f);
    EXPECT_GT(maxElastic, 1.05f);
    EXPECT_LT(minInBack, -0.05f);
}

TEST(Tweener, EasesOutQuadByDefaultAndLandsExactlyOnItsEnd) {
    Manager tweens;
    float value = 2;
    bool completed = false;
    FloatTo(tweens, value, 10, 1).OnComplete([&] { completed = true; });
    Advance(tweens, 0.5);
    // OutQuad at half time is 0.75 of the way, so 2 + 8 * 0.75 = 8; a linear default would give 6.
    EXPECT_NEAR(value, 2 + 8 * 0.75f, 1e-4f);
    EXPECT_FALSE(completed);
    Advance(tweens, 0.75); // past the end: clamped
    EXPECT_EQ(value, 10);
    EXPECT_TRUE(completed);
    // A completed tween leaves the manager without being killed by hand.
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(Tweener, ReadsItsStartWhenItStartsAfterItsDelay) {
    Manager tweens;
    float value = 0;
    FloatTo(tweens, value, 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
    Advance(tweens, 0.25);
    EXPECT_EQ(value, 0);
    value = 6; // changed during the delay: the tween starts from here
    // The first 0.25 s uses up the rest of the delay and the other 0.5 s is half the duration: 6 +
    // (10 - 6) * 0.5 = 8. A start read at creation would give 5.
    Advance(tweens, 0.25 + 0.5);
    EXPECT_NEAR(value, 8, 1e-4f);
}

TEST(Tweener, TweensVectorsAndColours) {
    Manager tweens;
    Engine::Vector2 position{1, 1};
    Engine::Color color = Engine::Color::White();
    // The y part runs downwards, from 1 to -1, so halfway is (2, 0).
    tweens.To([&] { return position; }, [&](Engine::Vector2 p) { position = p; }, Engine::Vector2{3, -1}, 1)
        .SetEase(Ease::Linear);
    tweens.To([&] { return color; }, [&](const Engine::Color& c) { color = c; }, Engine::Color::Clear(), 1)
        .SetEase(Ease::Linear);
    Advance(tweens, 0.5);
    EXPECT_NEAR(position.x, 2, 1e-5f);
    EXPECT_NEAR(position.y, 0, 1e-5f);
    EXPECT_NEAR(color.r, 0.5f, 1e-5f);
    EXPECT_NEAR(color.a, 0.5f, 1e-5f);
}

// A linear tween 0 -> 10 over 1 s, sampled after some seconds.
TEST(Tweener, LoopsRestartOrGoBackAndForth) {
    struct Case {
        const char* name;
        int loops;
        LoopType type;
        double seconds;
        float expected;
        bool active;
    };
    // With 1.25 s played, one loop is done and the next is a quarter through: restart gives 2.5,
    // yoyo runs back from 10 to 7.5. A finished yoyo rests where its last loop ends, at 0 after
    // two loops and at 10 after three. After 101 whole loops an endless yoyo is on its way back,
    // after 100 on its way out.
    const Case cases[] = {
        {"restart, in loop 2", 2, LoopType::Restart, 1.25, 2.5f, true},
        {"restart, done", 2, LoopType::Restart, 3, 10, false},
        {"yoyo, coming back", 2, LoopType::Yoyo, 1.25, 7.5f, true},
        {"yoyo, done at the start", 2, LoopType::Yoyo, 3, 0, false},
        {"yoyo x3, done at the end", 3, LoopType::Yoyo, 4, 10, false},
        {"endless restart", Endless, LoopType::Restart, 100.25, 2.5f, true},
        {"endless yoyo, odd loop", Endless, LoopType::Yoyo, 101.25, 7.5f, true},
        {"endless yoyo, even loop", Endless, LoopType::Yoyo, 100.25, 2.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Manager tweens;
        float value = 0;
        Tweener t = FloatTo(tweens, value, 10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type);
        // The sample times are multiples of 0.25, which floats hold exactly, so even a hundred
        // seconds bring no rounding drift into the expected values.
        Advance(tweens, c.seconds, 0.25f);
        EXPECT_NEAR(value, c.expected, 1e-4f);
        EXPECT_EQ(t.IsActive(), c.active);
    }
}

TEST(Tweener, AFrameOverALoopsTurnLandsWhereTheNextLoopIs) {
    // Frames of 0.3 s against loops of 0.7 s: most turns fall inside a frame.
    for (LoopType type : {LoopType::Restart, LoopType::Yoyo}) {
        SCOPED_TRACE(type == LoopType::Restart ? "restart" : "yoyo");
        Manager tweens;
        float value = 0;
        FloatTo(tweens, value, 7, 0.7f).SetEase(Ease::Linear).SetLoops(Endless, type);
        double t = 0;
        for (int frame = 0; frame < 40; ++frame) {
            tweens.Update(0.3f, 0.3f);
            // Widens the same float the tween was given; adding the double 0.3 would let the two
            // clocks drift apart.
            t += static_cast<double>(0.3f);
            const double inLoop = std::fmod(t, 0.7);
            // Whole loops behind t decide the direction. At t = 0.9 one loop is done and inLoop is
            // 0.2: restart expects 2, yoyo expects (0.7 - 0.2) * 10 = 5.
            const bool back = type == LoopType::Yoyo && static_cast<long>(t / 0.7) % 2 == 1;
            ASSERT_NEAR(value, (back ? 0.7 - inLoop : inLoop) * 10, 1e-3) << "frame " << frame;
        }
    }
}

TEST(Tweener, ScaledTimeStopsAtTimeScaleZeroUnscaledDoesNot) {
    // Engine time is shared by the whole process, so it is reset here and again at the end to keep
    // the zero scale out of other tests.
    Engine::Time::Reset();
    Engine::Time::SetTimeScale(0);
    Manager tweens;
    float scaled = 0, unscaled = 0;
    FloatTo(tweens, scaled, 1, 1).SetEase(Ease::Linear);
    FloatTo(tweens, unscaled, 1, 1).SetEase(Ease::Linear).SetUpdate(TimeMode::Unscaled);
    for (int i = 0; i < 4; ++i) {
        Engine::Time::BeginFrame(0.125f);
        // Both clocks go in and each tween picks its own. At scale 0 the scaled delta is 0 while
        // the unscaled one stays 0.125, so four frames give 0.5.
        tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    }
    EXPECT_EQ(scaled, 0);
    EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
    Engine::Time::SetTimeScale(1);
    Engine::Time::BeginFrame(0.125f);
    tweens.Update(Engine::Time::DeltaTime(), Engine::Time::UnscaledDeltaTime());
    EXPECT_NEAR(scaled, 0.125f, 1e-5f);
    Engine::Time::Reset();
}

TEST(Tweener, PausedKeepsItsPlaceAndResumes) {
    Manager tweens;
    float value = 0;
    Tweener t = FloatTo(tweens, value, 1, 1).SetEase(Ease::Linear);
    Advance(tweens, 0.25);
    t.Pause();
    // Longer than the 0.75 s the tween has left, so a pause that leaked time would finish it.
    Advance(tweens, 1);
    EXPECT_NEAR(value, 0.25f, 1e-5f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FALSE(t.IsPlaying());
    t.Play();
    Advance(tweens, 0.25);
    EXPECT_NEAR(value, 0.5f, 1e-5f);
}

TEST(Tweener, DiesQuietlyWithItsTarget) {
    Manager tweens;
    auto target = std::make_shared<float>(0.0f);
    // The callbacks hold a raw pointer on purpose: a captured shared_ptr would keep the target
    // alive, and the reset below would free nothing.
    float* raw = target.get();
    int writes = 0;
    Tweener t = tweens.To([raw] { return *raw; }, [raw, &writes](float v) { *raw = v, ++writes; }, 1.0f, 1)
                    .SetLink(target);
    Advance(tweens, 0.25);
    // The count taken while the target lives; the same number after the reset proves that the
    // setter was not called again.
    EXPECT_EQ(writes, 2);
    target.reset(); // freed: the tween must not touch it again (ASan would tell)
    Engine::Log::Capture log;
    Advance(tweens, 0.5);
    EXPECT_EQ(writes, 2);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Tweener, BadArgumentsAreRefusedWithAReason) {
    Manager tweens;
    float v = 0;
    EXPECT_THROW(FloatTo(tweens, v, 1, -1), std::invalid_argument);
    // NaN compares false with everything, so a plain "less than zero" test would let it through.
    EXPECT_THROW(FloatTo(tweens, v, 1, std::nanf("")), std::invalid_argument);
    EXPECT_THROW(FloatTo(tweens, v, 1, 1).SetLoops(0), std::invalid_argument);
    EXPECT_THROW(FloatTo(tweens, v, 1, 1).SetLoops(-2), std::invalid_argument);
    EXPECT_THROW(FloatTo(tweens, v, 1, 1).SetDelay(-0.1f), std::invalid_argument);

    Tweener started = FloatTo(tweens, v, 1, 1);
    tweens.Update(0.1f, 0.1f);
    try {
        started.SetLoops(2);
        FAIL() << "expected std::logic_error";
    } catch (const std::logic_error& e) {
        // The text is checked as well as the type, because std::invalid_argument is also a
        // std::logic_error and would land in this catch too.
        EXPECT_NE(std::string(e.what()).find("after the tween started playing"), std::string::npos)
            << e.what();
    }
    // A default-made handle refers to no tween, and using it throws rather than being ignored.
    EXPECT_THROW(Tweener{}.SetEase(Ease::Linear), std::logic_error);
}

TEST(Tweener, ZeroDurationJumpsToItsEnd) {
    Manager tweens;
    float v = 0;
    bool done = false;
    // With no duration, progress cannot be elapsed time over duration: 0 / 0 is NaN, so this needs
    // a case of its own.
    FloatTo(tweens, v, 3, 0).OnComplete([&] { done = true; });
    tweens.Update(0, 0); // even a frame of no time reaches an instant tween's end
    EXPECT_EQ(v, 3);
    EXPECT_TRUE(done);
}
