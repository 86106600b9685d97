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

TEST(TweenMemory, RunningTweensAllocateNothingPerFrame) {
    ASSERT_TRUE(InstallHooks());
    using namespace Tween;
    Manager tweens;
    std::vector<float> values(200, 0.0f);
    std::vector<Engine::Vector2> points(50);
    int toggles = 0;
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
    counting = false;
    EXPECT_EQ(allocations.load(), 0);
    EXPECT_GT(toggles, 100);
    EXPECT_EQ(tweens.ActiveCount(), 250 + 20 + 1);
}
