// A tap on the crew must not touch the heap: the query writes into the crew's own
// 3-slot buffer.

#include "AllocationCounter.h"
#include "CrewKit.h"

#include <gtest/gtest.h>

#include <algorithm>

using AllocationCounter::allocations;
using AllocationCounter::counting;
using AllocationCounter::InstallHooks;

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
