// Running tweens must not touch the heap frame after frame. Counts every
// allocation made during the frames, through the address sanitizer's hooks when it
// is on, else through a replaced operator new.

#include "AllocationCounter.h"
#include "tween/Frames.h"

#include "engine/Math.h"
#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <vector>

using AllocationCounter::allocations;
using AllocationCounter::counting;
using AllocationCounter::InstallHooks;

// A count of zero means something only if the tweens really ran and stayed alive, so the toggles
// and the active count are checked along with it.
TEST(TweenMemory, RunningTweensAllocateNothingPerFrame) {
    ASSERT_TRUE(InstallHooks());
    using namespace Tween;
    Manager tweens;
    std::vector<float> values(200, 0.0f);
    std::vector<Engine::Vector2> points(50);
    int toggles = 0;
    // Each tween keeps a reference to its element, so the vector must not grow while the tweens
    // live. Endless loops keep them in play through every counted frame.
    for (float& v : values)
        TweenTest::FloatTo(tweens, v, 1, 0.7f).SetLoops(Endless, LoopType::Yoyo);
    for (auto& p : points)
        tweens.To([&p] { return p; }, [&p](Engine::Vector2 q) { p = q; }, Engine::Vector2{3, 4}, 1.3f)
            .SetLoops(Endless, LoopType::Restart)
            .SetUpdate(TimeMode::Unscaled);
    for (int i = 0; i < 20; ++i) {
        tweens.CreateSequence()
            .AppendInterval(0.2f)
            .AppendCallback([&toggles] { ++toggles; })
            .SetLoops(Endless, i % 2 ? LoopType::Yoyo : LoopType::Restart);
    }
    Sequence inner = tweens.CreateSequence();
    inner.Append(TweenTest::FloatTo(tweens, values[0], 2, 0.3f)).AppendCallback([&toggles] { ++toggles; });
    tweens.CreateSequence().Append(inner).AppendInterval(0.1f).SetLoops(Endless, LoopType::Yoyo);

    TweenTest::Advance(tweens, 0.5, 1.0f / 60); // settle: first frames may grow storage
    counting = true;
    TweenTest::Advance(tweens, 10, 1.0f / 60);
    // Counting stops before the checks, so that nothing the assertions allocate is added to the
    // total.
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    // A restarting blinker toggles every 0.2 s and a yoyo one every 0.4 s, about 52 and 26 times
    // in 10.5 s, so ten of each give far more than 100.
    EXPECT_GT(toggles, 100);
    // 200 floats and 50 points, the 20 blinkers and the outer sequence; inner and its tween count
    // as part of the outer one.
    EXPECT_EQ(tweens.ActiveCount(), 250 + 20 + 1);
}

// Starting tweens in play (a win panel's fades, a hover, a sequence of steps with
// callbacks) reuses the nodes and targets of tweens that have ended.
TEST(TweenMemory, TweensMadeInPlayReuseKeptStorage) {
    ASSERT_TRUE(InstallHooks());
    using namespace Tween;
    Manager tweens;
    std::vector<float> values(40, 0.0f);
    int done = 0;
    // Ten of the 40 values get a sequence that adds 3 to done (the inner callback once at its
    // turn, the inserted one, the completion) and thirty a plain tween that adds 1, so a wave adds
    // 60. The longest part lasts 0.6 s: 0.1, then inner's 2 x 0.2, then 0.1.
    auto wave = [&] {
        for (std::size_t i = 0; i < values.size(); ++i) {
            float& v = values[i];
            if (i % 4 == 0) {
                Sequence inner = tweens.CreateSequence();
                inner.Append(TweenTest::FloatTo(tweens, v, 1, 0.2f))
                    .AppendCallback([&done] { ++done; })
                    .SetLoops(2, LoopType::Yoyo);
                tweens.CreateSequence()
                    .Append(TweenTest::FloatTo(tweens, v, 2, 0.1f))
                    .Append(inner)
                    .Insert(0.05f, TweenTest::FloatTo(tweens, values[0], 3, 0.1f))
                    .AppendInterval(0.1f)
                    .InsertCallback(0.15f, [&done] { ++done; })
                    .OnComplete([&done] { ++done; });
            } else {
                TweenTest::FloatTo(tweens, v, static_cast<float>(i), 0.3f)
                    .SetEase(Ease::InOutSine)
                    .OnComplete([&done] { ++done; });
            }
        }
    };
    wave(); // the first ones make the storage
    TweenTest::Advance(tweens, 2, 1.0f / 60);
    ASSERT_EQ(tweens.ActiveCount(), 0);
    const int firstWave = done;
    counting = true;
    for (int i = 0; i < 5; ++i) {
        wave();
        TweenTest::Advance(tweens, 2, 1.0f / 60);
    }
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_EQ(done, 6 * firstWave) << "every wave plays out in full";
    EXPECT_EQ(values[4], 2.0f) << "the yoyo of the inner sequence ends where it began";
    EXPECT_EQ(values[5], 5.0f);
}

TEST(TweenMemory, AHandleToAnEndedTweenStaysInertWhenItsNodeIsReused) {
    using namespace Tween;
    Manager tweens;
    float a = 0, b = 0;
    Tweener old = TweenTest::FloatTo(tweens, a, 1, 0.1f);
    TweenTest::Advance(tweens, 0.5, 1.0f / 60);
    ASSERT_FALSE(old.IsActive());
    Tweener fresh = TweenTest::FloatTo(tweens, b, 1, 1.0f); // likely the same node
    // If this reached the new tween, b would jump to its end at once; the range check on b below
    // would catch that, and a pause too.
    old.Kill(true);
    old.Pause();
    EXPECT_FALSE(old.IsActive());
    EXPECT_TRUE(fresh.IsPlaying()) << "the old handle reached the new tween";
    EXPECT_FALSE(old == fresh);
    TweenTest::Advance(tweens, 0.5, 1.0f / 60);
    EXPECT_GT(b, 0.0f);
    EXPECT_LT(b, 1.0f);
}
