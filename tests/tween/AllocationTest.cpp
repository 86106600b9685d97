// Running tweens must not touch the heap frame after frame. Counts every
// allocation made during the frames, through the address sanitizer's hooks when it
// is on, else through a replaced operator new.

#include "tween/Frames.h"

#include "engine/Math.h"
#include "tween/Manager.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

#if defined(__SANITIZE_ADDRESS__)
// The runtime's own hook interface (its header is not installed with the compiler here).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
namespace {
void OnMalloc(const volatile void*, std::size_t) {
    if (counting)
        ++allocations;
}
void OnFree(const volatile void*) {}
bool InstallHooks() {
    return __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
}
} // namespace
#else
void* operator new(std::size_t size) {
    if (counting)
        ++allocations;
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
namespace {
bool InstallHooks() {
    return true;
}
} // namespace
#endif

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
