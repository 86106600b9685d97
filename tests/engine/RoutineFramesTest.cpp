// Routines started over and over (an oven's sound each time it lights) take their
// frames from kept blocks.

#include "AllocationCounter.h"

#include "engine/Routine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

Engine::Routine WaitThenCount(int& count, float seconds) {
    co_await Engine::WaitForSeconds{seconds};
    ++count;
}

Engine::Routine Outer(int& count) {
    co_await WaitThenCount(count, 0.05f);
    co_await Engine::NextFrame{};
    ++count;
}

// Runs `n` routines side by side to their ends (`running` keeps its room).
void RunBatch(std::vector<Engine::Routine>& running, int n, int& count) {
    running.clear();
    for (int i = 0; i < n; ++i)
        running.push_back(i % 2 ? Outer(count) : WaitThenCount(count, 0.1f * static_cast<float>(i % 3)));
    for (bool any = true; any;) {
        any = false;
        for (auto& r : running)
            if (!r.Done())
                any = r.Step(1.0f / 60, 1.0f / 60) || any;
    }
}

} // namespace

TEST(RoutineFrames, RoutinesStartedAgainAndAgainReuseTheirFrames) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    int count = 0;
    std::vector<Engine::Routine> running;
    running.reserve(12);
    RunBatch(running, 12, count); // the first frames make the blocks
    const int perBatch = count;
    EXPECT_EQ(perBatch, 6 + 6 * 2);
    AllocationCounter::counting = true;
    for (int i = 0; i < 50; ++i)
        RunBatch(running, 12, count);
    AllocationCounter::counting = false;
    EXPECT_EQ(AllocationCounter::allocations.load(), 0);
    EXPECT_EQ(count, 51 * perBatch);
}

TEST(RoutineFrames, BlocksArePerSizeAndLargeFramesStillWork) {
    const std::size_t before = Engine::RoutineFrames::FreeBlocks(100);
    void* a = Engine::RoutineFrames::Allocate(100);
    void* b = Engine::RoutineFrames::Allocate(128);
    EXPECT_NE(a, b);
    Engine::RoutineFrames::Release(a, 100);
    Engine::RoutineFrames::Release(b, 128);
    EXPECT_GE(Engine::RoutineFrames::FreeBlocks(100), std::max<std::size_t>(before, 2))
        << "released blocks are kept for frames of their size";
    // Beyond the kept sizes: plain heap blocks, written through to be sure.
    auto* big = static_cast<unsigned char*>(Engine::RoutineFrames::Allocate(5000));
    for (int i = 0; i < 5000; ++i)
        big[i] = static_cast<unsigned char>(i);
    Engine::RoutineFrames::Release(big, 5000);
}

// A routine's arguments are its own: a free routine taking (int&, float) once began with
// a wait as long as its first argument (its promise was built from them).
TEST(RoutineFrames, ARoutinesArgumentsDoNotBecomeItsFirstWait) {
    int count = 5;
    Engine::Routine r = WaitThenCount(count, 0.1f);
    int frames = 0;
    while (!r.Done() && frames < 1000) {
        r.Step(1.0f / 60, 1.0f / 60);
        ++frames;
    }
    EXPECT_EQ(count, 6);
    EXPECT_EQ(frames, 7) << "resumed at once, then 0.1 s of waiting";
}
