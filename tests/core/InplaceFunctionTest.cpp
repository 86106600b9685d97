#include "core/InplaceFunction.h"
#include "core/Recycler.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Varnel::Core::InplaceFunction;

TEST(InplaceFunction, BehavesAsTheFunctionItReplaces) {
    // Empty however it is made empty: a responder without a fault is skipped by that test.
    EXPECT_FALSE(InplaceFunction<void()>{});
    EXPECT_FALSE(InplaceFunction<void()>(std::function<void()>{}));
    EXPECT_FALSE(InplaceFunction<int(int)>(static_cast<int (*)(int)>(nullptr)));
    EXPECT_THROW(InplaceFunction<void()>{}(), std::bad_function_call);

    // Copies own their target: state does not leak between them.
    int calls = 0;
    InplaceFunction<int()> counter = [&calls, n = 0]() mutable {
        ++calls;
        return ++n;
    };
    InplaceFunction<int()> copy = counter;
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(counter(), 2);
    EXPECT_EQ(copy(), 1);
    EXPECT_EQ(calls, 3);

    // What the target holds lives exactly as long as the target.
    auto owned = std::make_shared<int>(7);
    {
        InplaceFunction<int()> holder = [owned] { return *owned; };
        InplaceFunction<int()> moved = std::move(holder);
        EXPECT_FALSE(holder);
        EXPECT_EQ(moved(), 7);
        EXPECT_EQ(owned.use_count(), 2);
        moved = nullptr;
        EXPECT_EQ(owned.use_count(), 1);
    }
    EXPECT_EQ(owned.use_count(), 1);
}

TEST(Recycler, AReleasedBlockIsHandedOutAgainBySize) {
    using namespace Varnel::Core::Recycler;
    void* a = Take(40);
    Give(a, 40);
    EXPECT_EQ(Take(33), a) << "the same size class";
    void* big = Take(MaxBlock + 1); // not kept: plain heap
    Give(big, MaxBlock + 1);
    Give(a, 40);
}
