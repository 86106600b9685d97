/*
 * Tests how an installer gathers systems into common, update and fixed-update groups and how the
 * container drives them. An installer registers its systems and then calls the base
 * InstallBindings; after that BuildRoots makes the systems, Initialize and the ticks run them, and
 * Dispose tears them down. Recording systems write each step to a shared log, so the order of the
 * lines is what is checked. Other tests cover the ids that keep installers apart, a system that
 * throws, and the real event and clean-up systems working together.
 */
#include "core/EcsInstaller.h"
#include "engine/Scene.h"
#include "world/Contexts.h"
#include "world/GameCleanupSystems.h"
#include "world/GameEventSystems.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Varnel::Core::Installers::EcsInstaller;

namespace {

struct Log {
    std::vector<std::string> lines;
};

// A system of every kind, writing what runs to the log under its name.
template <class Tag>
class Recording : public Ecs::IInitializeSystem,
                  public Ecs::IExecuteSystem,
                  public Ecs::ICleanupSystem,
                  public Ecs::ITearDownSystem {
public:
    using Deps = Di::Deps<Log>;
    // Logging in the constructor shows when the container makes the system, apart from when it is
    // initialized.
    explicit Recording(Log& log) : _log(log) { _log.lines.push_back(std::string("made ") + Tag::Name); }
    void Initialize() override { _log.lines.push_back(std::string("init ") + Tag::Name); }
    // The line is written before the throw, so a failing system still shows that it ran.
    void Execute() override {
        _log.lines.push_back(std::string("exec ") + Tag::Name);
        if (Tag::Fails)
            throw std::runtime_error(Tag::Name);
    }
    void Cleanup() override { _log.lines.push_back(std::string("cleanup ") + Tag::Name); }
    void TearDown() override { _log.lines.push_back(std::string("teardown ") + Tag::Name); }

private:
    Log& _log;
};

struct CommonTag {
    static constexpr const char* Name = "common";
    static constexpr bool Fails = false;
};
struct FirstTag {
    static constexpr const char* Name = "first";
    static constexpr bool Fails = false;
};
struct SecondTag {
    static constexpr const char* Name = "second";
    static constexpr bool Fails = false;
};
struct FailingTag {
    static constexpr const char* Name = "failing";
    static constexpr bool Fails = true;
};

// An execute-only system that only counts.
class Counter : public Ecs::IExecuteSystem {
public:
    void Execute() override { ++runs; }
    int runs = 0;
};

class TestInstaller : public EcsInstaller {
public:
    // The common system is registered between the two update systems, so the expected log shows
    // that the group counts before this order does.
    void InstallBindings(Di::DiContainer& container) override {
        InstallUpdateSystem<Recording<FirstTag>>(container);
        InstallCommonSystem<Recording<CommonTag>>(container);
        InstallUpdateSystem<Recording<SecondTag>>(container);
        EcsInstaller::InstallBindings(container);
    }
};

class FailingInstaller : public EcsInstaller {
public:
    // The failing system goes first, so that the second would show up in the log if the tick went
    // on.
    void InstallBindings(Di::DiContainer& container) override {
        InstallUpdateSystem<Recording<FailingTag>>(container);
        InstallUpdateSystem<Recording<SecondTag>>(container);
        EcsInstaller::InstallBindings(container);
    }
};

class CounterInstaller : public EcsInstaller {
public:
    void InstallBindings(Di::DiContainer& container) override {
        InstallFixedUpdateSystem<Counter>(container);
        EcsInstaller::InstallBindings(container);
    }
};

class WorldInstaller : public EcsInstaller {
public:
    // Events are registered ahead of clean-up: within a tick, listeners have to hear of an entity
    // before it is destroyed.
    void InstallBindings(Di::DiContainer& container) override {
        InstallUpdateSystem<Gameplay::Game::ECS::GameEventSystems>(container);
        InstallUpdateSystem<Gameplay::Game::ECS::GameCleanupSystems>(container);
        EcsInstaller::InstallBindings(container);
    }
};

struct EcsInstallerTest : ::testing::Test {
    Log log; // outlives the container, whose disposal still writes to it
    Engine::Scene scene{"Ecs"};
    Di::DiContainer container;
    // The container gets a pointer to the fixture's log, so the systems and the tests see the same
    // lines.
    EcsInstallerTest() { container.Bind<Log>().FromInstance(&log); }
    // Each call makes its own game object, so two installers of one class are still separate
    // instances.
    template <class T> T& MakeInstaller() { return scene.CreateGameObject("Installer").AddComponent<T>(); }
};

} // namespace

TEST_F(EcsInstallerTest, GroupsRunTheirStepsInRegistrationOrder) {
    TestInstaller& installer = MakeInstaller<TestInstaller>();
    installer.InstallBindings(container);
    EXPECT_TRUE(log.lines.empty()); // nothing is made while binding

    // The systems are made here, before Initialize, with the common group ahead of the update
    // group.
    container.BuildRoots();
    container.Initialize();
    container.Tick();
    container.FixedTick(); // no fixed-update systems: an empty group that does nothing
    container.Dispose();
    // Each step goes through the whole group before the next one starts: both exec lines come
    // before the first cleanup.
    EXPECT_EQ(log.lines,
              (std::vector<std::string>{"made common", "made first", "made second", "init common",
                                        "init first", "init second",
                                        // the common member is never executed nor cleaned up
                                        "exec first", "exec second", "cleanup first", "cleanup second",
                                        "teardown common", "teardown first", "teardown second"}));

    auto& update = container.Resolve<EcsInstaller::UpdateSystems>();
    EXPECT_EQ(update.name(), installer.UpdateSystemsId());
    // These are first and second; the common system is counted in its own group.
    EXPECT_EQ(update.executeSystemsCount(), 2);
    EXPECT_EQ(container.Resolve<EcsInstaller::FixedUpdateSystems>().executeSystemsCount(), 0);
    EXPECT_EQ(container.Resolve<EcsInstaller::CommonSystems>().initializeSystemsCount(), 1);
}

TEST_F(EcsInstallerTest, IdsComeFromTheClassAndTheInstance) {
    TestInstaller& a = MakeInstaller<TestInstaller>();
    TestInstaller& b = MakeInstaller<TestInstaller>();
    const std::string id = a.InstanceId();
    // With an instance id of 12 this would read TestInstaller_12.
    EXPECT_EQ(id, "TestInstaller_" + std::to_string(a.GetInstanceID()));
    EXPECT_EQ(a.InstanceId(), id); // every read alike
    EXPECT_NE(b.InstanceId(), id);
    EXPECT_EQ(a.CommonSystemsId(), id + "_common_systems");
    EXPECT_EQ(a.UpdateSystemsId(), id + "_update_systems");
    EXPECT_EQ(a.FixedUpdateSystemsId(), id + "_fixed_update_systems");
}

TEST_F(EcsInstallerTest, TwoInstallersNeverMixTheirSystems) {
    CounterInstaller& a = MakeInstaller<CounterInstaller>();
    CounterInstaller& b = MakeInstaller<CounterInstaller>();
    Di::DiContainer other;
    a.InstallBindings(container);
    b.InstallBindings(other);
    container.BuildRoots();
    other.BuildRoots();
    // The id keeps the installers apart: this container holds the one system of a and nothing
    // under the id of b. An ASSERT, since front() is taken from the same list below.
    ASSERT_EQ(container.ResolveAll<Ecs::ISystem>(a.FixedUpdateSystemsId()).size(), 1u);
    EXPECT_TRUE(container.ResolveAll<Ecs::ISystem>(b.FixedUpdateSystemsId()).empty());
    container.FixedTick();
    container.FixedTick();
    other.FixedTick();
    // The systems come back as ISystem pointers, so a cast is needed to read the counter.
    auto* counterA =
        dynamic_cast<Counter*>(container.ResolveAll<Ecs::ISystem>(a.FixedUpdateSystemsId()).front());
    auto* counterB = dynamic_cast<Counter*>(other.ResolveAll<Ecs::ISystem>(b.FixedUpdateSystemsId()).front());
    EXPECT_EQ(counterA->runs, 2);
    EXPECT_EQ(counterB->runs, 1);
}

TEST_F(EcsInstallerTest, SystemThatThrowsEndsTheTick) {
    MakeInstaller<FailingInstaller>().InstallBindings(container);
    container.BuildRoots();
    // Drops the lines written during construction, leaving those of the tick.
    log.lines.clear();
    EXPECT_THROW(container.Tick(), std::runtime_error);
    EXPECT_EQ(log.lines, std::vector<std::string>{"exec failing"}); // neither the second nor the clean-up
}

TEST_F(EcsInstallerTest, WorldFeaturesRunInTheUpdateGroup) {
    using namespace Gameplay::Game::ECS;
    // Held here as well as in the container, so the contexts are still there for the checks at the
    // end.
    auto contexts = std::make_shared<Contexts>();
    container.Bind<Contexts>().FromInstance(contexts);
    MakeInstaller<WorldInstaller>().InstallBindings(container);
    container.BuildRoots();
    container.Initialize();

    // The listener is registered by address, so this local object must stay alive while a tick can
    // still call it.
    struct Facing : IDirectionListener {
        int told = 0;
        void OnDirection(GameEntity*, Vector2) override { ++told; }
    } facing;
    GameEntity* doomed = contexts->game().CreateEntity();
    doomed->AddDirectionListener(&facing);
    doomed->AddDirection({1, 0});
    // Flagged before the tick, yet the entity stays in the context until clean-up, which is why
    // the listener can still be told.
    doomed->isDestroy(true);
    container.Tick(); // the event first, then the end-of-tick clean-up
    EXPECT_EQ(facing.told, 1);
    EXPECT_EQ(contexts->game().count(), 0);
    // Disposed here, while the listener is in scope; the fixture's container itself outlives the
    // locals of this test.
    container.Dispose();
}
