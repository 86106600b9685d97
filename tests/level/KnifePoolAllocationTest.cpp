// Throwing a knife from a warm pool must make no scene object and touch no heap. Counts
// every allocation made inside the measured calls.

// The crew's allocation test of this program defines the counting operators.
#define ROACH_ALLOCATION_COUNTER_SHARED
#include "AllocationCounter.h"
#include "HazardKit.h"

#include "level/KnifeInstaller.h"
#include "level/KnifeView.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

int ObjectCount(Engine::Scene& scene) {
    int n = 0;
    scene.ForEachObject([&](Engine::GameObject&) { ++n; });
    return n;
}

} // namespace

using AllocationCounter::allocations;
using AllocationCounter::counting;
using AllocationCounter::InstallHooks;

TEST(KnifePoolMemory, SpawningAndUnspawningAWarmPoolAllocatesNothing) {
    ASSERT_TRUE(InstallHooks());
    using Gameplay::Game::View::KnifeView;
    HazardKit::World w;
    Gameplay::Game::View::KnifeInstaller{}.InstallBindings(w.container);
    KnifeView::Pool& pool = w.container.Resolve<KnifeView::Pool>();
    w.Player({0, 3}); // in the scene, out of the knives' way

    std::vector<KnifeView*> out;
    auto round = [&](int knives) {
        for (int i = 0; i < knives; ++i)
            out.push_back(&pool.Spawn({-2.0f + i, 0}, {1, 0}, 4, 0.5f));
        w.Frames(3); // fly a little: bodies move, contacts are looked for
        for (KnifeView* k : out)
            k->Unspawn();
        out.clear();
        w.Frame();
    };
    out.reserve(8);
    for (int warm = 0; warm < 3; ++warm)
        round(4); // the pool grows to four and everything reaches its working size

    const int objects = ObjectCount(w.scene);
    const std::size_t total = pool.NumTotal();
    long spawnAllocations = 0;
    for (int r = 0; r < 20; ++r) {
        allocations = 0;
        counting = true;
        for (int i = 0; i < 4; ++i)
            out.push_back(&pool.Spawn({-2.0f + i, 0}, {1, 0}, 4, 0.5f));
        counting = false;
        spawnAllocations += allocations;
        w.Frames(3);
        allocations = 0;
        counting = true;
        for (KnifeView* k : out)
            k->Unspawn();
        counting = false;
        spawnAllocations += allocations;
        out.clear();
        w.Frame();
    }
    EXPECT_EQ(spawnAllocations, 0) << "heap calls in 80 spawns and 80 unspawns";
    EXPECT_EQ(ObjectCount(w.scene), objects) << "no new scene objects";
    EXPECT_EQ(pool.NumTotal(), total);
}
