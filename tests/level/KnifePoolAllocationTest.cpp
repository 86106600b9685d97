// Throwing a knife from a warm pool must make no scene object and touch no heap. Counts
// every allocation made inside the measured calls, through the address sanitizer's hooks
// when it is on, else through a replaced operator new (which this program then uses for
// everything).

#include "HazardKit.h"

#include "level/KnifeInstaller.h"
#include "level/KnifeView.h"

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

namespace {

int ObjectCount(Engine::Scene& scene) {
    int n = 0;
    scene.ForEachObject([&](Engine::GameObject&) { ++n; });
    return n;
}

} // namespace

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
