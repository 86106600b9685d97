/*
 * Checks a pool of scene components that the container builds, fills and injects. Bullet records
 * what happens to it, so the tests can tell how often it was injected, whether it was active when
 * set up, and whether despawning reached it. The fixture joins one scene and one container, and
 * items come from a maker function or a prefab. A pool has to be bound with an item source before
 * it is resolved.
 */
#include "di/MonoMemoryPool.h"

#include "engine/ComponentRegistry.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using Di::DiContainer;

class Bullet : public Engine::Component {
public:
    class Pool : public Di::MonoMemoryPool<Bullet, int, float> {
    protected:
        // Takes the spawn arguments in the order of the template's int and float, with the item
        // last.
        void Reinitialize(int damage, float speed, Bullet& b) override {
            b.damage = damage;
            b.speed = speed;
            b.wasActiveAtSetUp = b.gameObject().ActiveSelf();
        }
        // Runs the base behaviour first, then clears a flag that shows the override was reached.
        void OnDespawned(Bullet& b) override {
            MonoMemoryPool::OnDespawned(b);
            b.flying = false;
        }
    };
    // Taking the pool during injection, while the pool is making its first items.
    void Inject(DiContainer& c) override {
        // Resolves the pool from inside its own filling, so the container must already know the
        // pool by then. Otherwise this request would start building it again.
        pool = &c.Resolve<Pool>();
        ++injections;
    }
    Pool* pool = nullptr;
    int injections = 0;
    int damage = 0;
    float speed = 0;
    // Starts true, so false after Despawn can only come from OnDespawned.
    bool flying = true;
    bool wasActiveAtSetUp = false;
};

// Creates the object under the given parent and adds the component. It does not inject, which is
// left to the pool.
Engine::GameObject& MakeBullet(Engine::Scene& s, Engine::Transform* parent) {
    Engine::GameObject& go = s.CreateGameObject("Bullet", parent);
    go.AddComponent<Bullet>();
    return go;
}

// The scene is declared before the container, so the container is destroyed first, while the scene
// it was given still exists.
struct MemoryPool : ::testing::Test {
    MemoryPool() { container.SetScene(&scene); }
    Engine::Scene scene{"Pools"};
    DiContainer container;
};

TEST_F(MemoryPool, FillsSpawnsReusesAndGrows) {
    Engine::GameObject& parent = scene.CreateGameObject("Bullets");
    Di::BindMemoryPool<Bullet::Pool>(container)
        .WithInitialSize(2)
        .FromMaker(MakeBullet)
        .UnderTransform(&parent.transform());
    Bullet::Pool& pool = container.Resolve<Bullet::Pool>();
    ASSERT_EQ(pool.NumInactive(), 2u);
    ASSERT_EQ(parent.transform().ChildCount(), 2);
    for (auto* t : parent.transform().Children()) {
        Bullet& b = *t->gameObject().GetComponent<Bullet>();
        EXPECT_FALSE(t->gameObject().ActiveSelf());
        EXPECT_EQ(b.pool, &pool);
        EXPECT_EQ(b.injections, 1);
    }

    Bullet& first = pool.Spawn(3, 1.5f);
    EXPECT_TRUE(first.gameObject().ActiveSelf());
    EXPECT_TRUE(first.wasActiveAtSetUp) << "re-initialised after activation";
    EXPECT_EQ(first.damage, 3);
    EXPECT_FLOAT_EQ(first.speed, 1.5f);
    pool.Spawn(1, 1);
    // Two items were made up front and both are out, so a third has to be made, and it must be
    // injected like the others.
    Bullet& third = pool.Spawn(2, 2); // the pool was empty: it grows by one
    EXPECT_EQ(pool.NumTotal(), 3u);
    EXPECT_EQ(third.injections, 1);

    pool.Despawn(first);
    EXPECT_FALSE(first.gameObject().ActiveSelf());
    EXPECT_FALSE(first.flying);
    EXPECT_EQ(pool.NumActive(), 2u);
    // With two of three items out, the despawned one is the only candidate, so its address must
    // come back with the new damage.
    Bullet& again = pool.Spawn(9, 9);
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.damage, 9);
    EXPECT_EQ(pool.NumTotal(), 3u);
}

TEST_F(MemoryPool, MakesItemsFromAPrefab) {
    // A static runs the registration once per process, even when the test is repeated in the same
    // run.
    static const bool registered = Engine::ComponentRegistry::Register<Bullet>("DiTestBullet");
    ASSERT_TRUE(registered);
    auto prefab = Engine::Prefab::Parse(
        R"({"version": 1, "root": {"name": "Shell", "components": [{"type": "DiTestBullet"}]}})",
        "test/Shell.json");
    Di::BindMemoryPool<Bullet::Pool>(container).WithInitialSize(1).FromPrefab(prefab).NonLazy();
    // NonLazy makes the pool here, so the prefab's object is already in the scene before anything
    // resolves the pool.
    container.BuildRoots();
    ASSERT_NE(scene.Find("Shell"), nullptr);
    Bullet& b = container.Resolve<Bullet::Pool>().Spawn(4, 2);
    EXPECT_EQ(b.gameObject().Name(), "Shell");
    EXPECT_EQ(b.injections, 1);
}

TEST_F(MemoryPool, RefusesItemsThatAreNotOut) {
    Di::BindMemoryPool<Bullet::Pool>(container).FromMaker(MakeBullet);
    Bullet::Pool& pool = container.Resolve<Bullet::Pool>();
    Bullet& b = pool.Spawn(1, 1);
    pool.Despawn(b);
    EXPECT_THROW(pool.Despawn(b), std::logic_error) << "a second despawn would hand one object out twice";
    Bullet& stranger = scene.CreateGameObject("Stranger").AddComponent<Bullet>();
    EXPECT_THROW(pool.Despawn(stranger), std::logic_error);
    // One item was spawned and returned. Neither refused call may have added to the count.
    EXPECT_EQ(pool.NumInactive(), 1u);
}

TEST_F(MemoryPool, DestroyedItemsLeaveThePool) {
    Di::BindMemoryPool<Bullet::Pool>(container).WithInitialSize(1).FromMaker(MakeBullet);
    Bullet::Pool& pool = container.Resolve<Bullet::Pool>();
    scene.Destroy(*scene.Find("Bullet"));
    // The item leaves the count as soon as it is destroyed, before the frame ends, and the end of
    // the frame must not subtract it again.
    EXPECT_EQ(pool.NumInactive(), 0u);
    scene.EndFrame();
    EXPECT_EQ(pool.NumInactive(), 0u);
    pool.Spawn(1, 1);
    // The new item is the only one counted, so the destroyed one has left the total too.
    EXPECT_EQ(pool.NumTotal(), 1u);
}

TEST_F(MemoryPool, BadSourcesAreNamed) {
    struct Case {
        std::function<void(DiContainer&)> bind;
        std::string part;
    };
    const std::vector<Case> cases = {
        {[](DiContainer& c) { Di::BindMemoryPool<Bullet::Pool>(c); }, "no item source"},
        {[](DiContainer& c) {
             // The initial size of 1 makes the pool call the maker while it is being resolved, so
             // the missing component is reported there.
             Di::BindMemoryPool<Bullet::Pool>(c).WithInitialSize(1).FromMaker(
                 [](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
                     return s.CreateGameObject("Empty", p);
                 });
         },
         "'Empty', which has no"},
    };
    for (const Case& k : cases) {
        // A fresh container per case keeps the pool bindings from piling up, while the scene is
        // shared.
        DiContainer c;
        c.SetScene(&scene);
        k.bind(c);
        try {
            c.Resolve<Bullet::Pool>();
            ADD_FAILURE() << "no error for " << k.part;
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(k.part), std::string::npos) << e.what();
        }
    }
}

} // namespace
