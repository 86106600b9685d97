/*
 * Exercises how a container injects components in a scene and when those components wake. The
 * fixture owns a journal, a scene and a container tied to both, and its probes write a line to the
 * journal on injection and on wake-up, so a test can compare one list to check order and number of
 * calls. Scene-wide tests hold wake-ups first, build the hierarchy, inject it and then release.
 * Instantiate is tested as one call that builds, injects and wakes, including when injection
 * throws or no scene was set.
 */
#include "di/DiContainer.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Di::DiContainer;

struct Journal {
    std::vector<std::string> lines;
};

/// Records its injection and wake-up; Awake before Inject shows as "name.awake-uninjected".
class Probe : public Engine::Component {
public:
    explicit Probe(std::string name) : _name(std::move(name)) {}
    void Inject(DiContainer& c) override {
        _journal = &c.Resolve<Journal>();
        _journal->lines.push_back(_name + ".inject");
        // Runs after the inject line is written, so objects the hook creates are journalled after
        // their creator, and a hook that throws still leaves that line behind.
        if (onInject)
            onInject(c);
    }
    void Awake() override {
        // Without an injection there is no journal to write to, so an early wake-up is kept in a
        // flag instead of a line.
        if (_journal)
            _journal->lines.push_back(_name + ".awake");
        else
            awokenUninjected = true;
    }
    std::function<void(DiContainer&)> onInject;
    bool awokenUninjected = false;

private:
    std::string _name;
    Journal* _journal = nullptr;
};

struct SceneInjection : ::testing::Test {
    SceneInjection() {
        container.Bind<Journal>().FromInstance(&journal);
        container.SetScene(&scene);
    }
    Engine::GameObject& Make(const std::string& name, Engine::Transform* parent,
                             std::vector<std::string> probes) {
        Engine::GameObject& go = scene.CreateGameObject(name, parent);
        for (auto& p : probes)
            go.AddComponent<Probe>(p);
        return go;
    }
    // Members are destroyed in reverse order, so the container goes first, then the scene, and the
    // journal that probes point into goes last.
    Journal journal;
    Engine::Scene scene{"Test"};
    DiContainer container;
};

TEST_F(SceneInjection, InjectsDepthFirstInHierarchyOrderOnce) {
    // Make attaches probes before anything injects them; holding wake-ups keeps them from waking
    // until ReleaseAwake.
    scene.HoldAwake();
    Engine::GameObject& a = Make("A", nullptr, {"a1", "a2"});
    Engine::GameObject& b = Make("B", &a.transform(), {"b1"});
    // D sits below B and C beside B, so depth-first gives b1, d1, c1, where breadth-first would
    // give c1 before d1. C is inactive and is still expected to be injected.
    Make("D", &b.transform(), {"d1"});
    Make("C", &a.transform(), {"c1"}).SetActive(false);
    Make("E", nullptr, {"e1"});
    container.InjectScene(scene);
    container.InjectGameObject(a); // already injected: nothing happens
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a1.inject", "a2.inject", "b1.inject", "d1.inject",
                                                       "c1.inject", "e1.inject"}));
    scene.ReleaseAwake();
    EXPECT_EQ(journal.lines.back(), "e1.awake");
}

TEST_F(SceneInjection, InstantiateInjectsBeforeAwakeAndObjectsMadeDuringInjectionOnce) {
    // A spawner that instantiates its level while it is injected, as a level spawner does.
    scene.HoldAwake();
    Engine::GameObject& spawner = Make("Spawner", nullptr, {"spawner"});
    // The level is created below the spawner while InjectScene is still walking the scene. Both
    // the nested Instantiate and the outer walk could reach it, so the journal must show level and
    // hazard injected once each, and no wake-up before the release.
    spawner.GetComponent<Probe>()->onInject = [&](DiContainer& c) {
        c.Instantiate(
            [&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                Engine::GameObject& level = s.CreateGameObject("Level", parent);
                level.AddComponent<Probe>("level");
                s.CreateGameObject("Hazard", &level.transform()).AddComponent<Probe>("hazard");
                return level;
            },
            &spawner.transform());
    };
    container.InjectScene(scene);
    scene.ReleaseAwake();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"spawner.inject", "level.inject", "hazard.inject",
                                                       "spawner.awake", "level.awake", "hazard.awake"}));

    // In a running scene (nothing held) the new objects still wake after injection.
    journal.lines.clear();
    Engine::GameObject& knife =
        container.Instantiate([](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
            Engine::GameObject& go = s.CreateGameObject("Knife", p);
            go.AddComponent<Probe>("knife");
            return go;
        });
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"knife.inject", "knife.awake"}));
    EXPECT_FALSE(knife.GetComponent<Probe>()->awokenUninjected);
    EXPECT_FALSE(scene.AwakeHeld());
}

TEST_F(SceneInjection, FailedInjectionDestroysTheNewObjectUnawoken) {
    Probe* probe = nullptr;
    auto make = [&](Engine::Scene& s, Engine::Transform* p) -> Engine::GameObject& {
        Engine::GameObject& go = s.CreateGameObject("Broken", p);
        // The pointer is kept because Instantiate throws and returns nothing. It can still be read
        // after the throw, since the object is only marked for destruction until EndFrame.
        probe = &go.AddComponent<Probe>("broken");
        // Nothing binds an int under this name, so Resolve throws from inside the probe's
        // injection.
        probe->onInject = [](DiContainer& c) { c.Resolve<int>("missing"); };
        return go;
    };
    EXPECT_THROW(container.Instantiate(make), Di::ResolveError);
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->gameObject().IsDestroyPending());
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"broken.inject"}));
    // A failure must not leave wake-ups held, or later objects in the scene would stay asleep.
    EXPECT_FALSE(scene.AwakeHeld());
    scene.EndFrame();
    EXPECT_EQ(scene.ObjectCount(), 0u);
}

TEST_F(SceneInjection, InstantiateWithoutASceneSaysSo) {
    DiContainer c;
    try {
        c.Instantiate(
            [](Engine::Scene& s, Engine::Transform*) -> Engine::GameObject& { return s.CreateGameObject(); });
        FAIL();
    } catch (const Di::ResolveError& e) {
        EXPECT_NE(std::string(e.what()).find("SetScene"), std::string::npos);
    }
}

} // namespace
