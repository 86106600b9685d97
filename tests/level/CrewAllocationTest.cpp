// A tap on the crew must not touch the heap: the query writes into the crew's own
// 3-slot buffer. Counts every allocation made while the crew handles taps, through the
// address sanitizer's hooks when it is on, else through a replaced operator new.

#include "CrewKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
} // namespace

#if defined(__SANITIZE_ADDRESS__)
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
    static const bool installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
    return installed;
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

TEST(CrewMemory, ATapAllocatesNothing) {
    ASSERT_TRUE(InstallHooks());
    CrewKit::CrewScene s(3);
    // Three members within the probe of one tap: the buffer is full.
    for (int i = 0; i < 3; ++i)
        s.Member(i).transform().SetPosition({0.2f * static_cast<float>(i), -50});
    s.Frame();
    // Each member has shown its highlight once, as in any real first minute of play.
    for (int i = 0; i < 3; ++i)
        s.Tap(s.Member(i).transform().Position());

    long worst = 0;
    auto tap = [&](Engine::Vector2 world) {
        Engine::Input::BeginFrame();
        Engine::Input::SetPointer(true, s.Screen(world));
        allocations = 0;
        counting = true;
        s.crew->Update();
        counting = false;
        worst = std::max(worst, allocations.load());
        Engine::Input::SetPointer(false, s.Screen(world));
    };
    tap({0.05f, -50}); // selects the nearest of three
    EXPECT_EQ(s.crew->Selected(), &s.Member(0));
    tap({0.38f, -50}); // another of the three
    EXPECT_EQ(s.crew->Selected(), &s.Member(2));
    tap({3, -48}); // sends it
    EXPECT_TRUE(s.Member(2).IsCrawling());
    EXPECT_EQ(worst, 0) << "allocations in one tap";
}
