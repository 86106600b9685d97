/*
 * Checks when the container calls the objects bound under its role interfaces, and in what order.
 * The recorders append to one Journal, and the tests compare its lines with the expected sequence.
 * The usual path is to bind, call BuildRoots to create the objects, then Initialize, tick and
 * Dispose. The journal is bound by pointer and declared before the container, because destructors
 * still write to it.
 */
#include "di/DiContainer.h"

#include "engine/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Di::DiContainer;

/// Every role, writing "<name>.<role>" to a shared journal.
struct Journal {
    std::vector<std::string> lines;
};

class Recorder : public Di::IInitializable,
                 public Di::ITickable,
                 public Di::IFixedTickable,
                 public Di::ILateTickable,
                 public Di::IDisposable {
public:
    Recorder(Journal& j, std::string name) : _j(j), _name(std::move(name)) {
        _j.lines.push_back(_name + ".new");
    }
    ~Recorder() override { _j.lines.push_back(_name + ".delete"); }
    void Initialize() override { _j.lines.push_back(_name + ".init"); }
    void Tick() override { _j.lines.push_back(_name + ".tick"); }
    void FixedTick() override { _j.lines.push_back(_name + ".fixed"); }
    void LateTick() override { _j.lines.push_back(_name + ".late"); }
    // Writes its line before throwing, so the journal shows the attempt even when it fails.
    void Dispose() override {
        _j.lines.push_back(_name + ".dispose");
        if (_name == "throws")
            throw std::runtime_error("dispose failed");
    }

private:
    Journal& _j;
    std::string _name;
};

// Different numbers give different concrete types, so AsSingle keeps their instances apart while
// the behaviour is shared. The name is "r" plus the number.
template <int N> struct Named : Recorder {
    using Deps = Di::Deps<Journal>;
    explicit Named(Journal& j) : Recorder(j, "r" + std::to_string(N)) {}
};
struct Throws : Recorder {
    using Deps = Di::Deps<Journal>;
    explicit Throws(Journal& j) : Recorder(j, "throws") {}
};
/// Only initialisable; built lazily otherwise.
struct Plain {
    using Deps = Di::Deps<Journal>;
    explicit Plain(Journal& j) { j.lines.push_back("plain.new"); }
};

TEST(DiRoles, RolesRunInBindingOrderAndOwnedObjectsDieNewestFirst) {
    Journal j;
    {
        // The inner block destroys the container before the journal is checked, which lets the
        // ".delete" lines be compared as well.
        DiContainer c;
        c.Bind<Journal>().FromInstance(&j);
        // Number 2 is bound before number 1, so the expected order can only come from the binding
        // order.
        c.BindInterfacesTo<Named<2>>().AsSingle();
        c.Bind<Plain>().AsSingle();
        c.BindInterfacesAndSelfTo<Named<1>>().AsSingle();
        c.Bind<Named<3>>().AsSingle(); // under its own type only: no roles
        c.BuildRoots();
        c.Initialize();
        c.Initialize(); // once
        c.FixedTick();
        c.Tick();
        c.LateTick();
        c.Dispose();
        c.Dispose(); // once
        c.Tick();    // ticks stop after disposal
    }
    // Neither "plain.new" nor any "r3" line appears: both are bound without a role and nobody
    // resolves them. Deletion runs opposite to creation, r1 before r2.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"r2.new", "r1.new", "r2.init", "r1.init", "r2.fixed",
                                                 "r1.fixed", "r2.tick", "r1.tick", "r2.late", "r1.late",
                                                 "r2.dispose", "r1.dispose", "r1.delete", "r2.delete"}));
}

TEST(DiRoles, NonLazyIsBuiltAtRootsAndAnObjectUnderTwoStatementsRunsOnce) {
    Journal j;
    DiContainer c;
    c.Bind<Journal>().FromInstance(&j);
    c.Bind<Plain>().AsSingle().NonLazy();
    // Both statements lead to the same Named<1>, once through ITickable and once through all its
    // interfaces. A single "r1.tick" shows that the object is not listed twice.
    c.Bind<Di::ITickable>().To<Named<1>>().AsSingle();
    c.BindInterfacesTo<Named<1>>().AsSingle();
    EXPECT_TRUE(j.lines.empty()) << "nothing is made while binding";
    c.BuildRoots();
    c.Tick();
    EXPECT_EQ(j.lines, (std::vector<std::string>{"plain.new", "r1.new", "r1.tick"}));
}

TEST(DiRoles, DisposeRunsEveryDisposableAndRethrowsTheFirstFailure) {
    Journal j;
    DiContainer c;
    c.Bind<Journal>().FromInstance(&j);
    c.BindInterfacesTo<Throws>().AsSingle();
    c.BindInterfacesTo<Named<1>>().AsSingle();
    c.BuildRoots();
    // Silences the expected error output. The setting is static, so it is switched back below to
    // leave other tests unaffected.
    Engine::Log::SetQuiet(true);
    Engine::Log::Capture log;
    EXPECT_THROW(c.Dispose(), std::runtime_error);
    Engine::Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Exception, "dispose failed"));
    // The failing object is bound first, so this line proves that disposal went on past the
    // exception.
    EXPECT_EQ(j.lines.back(), "r1.dispose");
    EXPECT_NO_THROW(c.Dispose());
}

TEST(DiRoles, BindingsAddedAfterRootsJoinOnTheNextBuild) {
    Journal j;
    DiContainer c;
    c.Bind<Journal>().FromInstance(&j);
    c.BindInterfacesTo<Named<1>>().AsSingle();
    c.BuildRoots();
    c.Initialize();
    c.BindInterfacesTo<Named<2>>().AsSingle();
    // Only the new binding is built, and the next Initialize reaches r2 without running r1 again.
    c.BuildRoots();
    c.Initialize();
    c.Tick();
    EXPECT_EQ(j.lines,
              (std::vector<std::string>{"r1.new", "r1.init", "r2.new", "r2.init", "r1.tick", "r2.tick"}));
}

// Systems bound under an id, gathered by a group that a factory builds and the
// container ticks: the shape the ECS installer relies on.
struct ISystem {
    virtual ~ISystem() = default;
    virtual void Execute(Journal& j) = 0;
};
template <int N> struct System : ISystem {
    void Execute(Journal& j) override { j.lines.push_back("s" + std::to_string(N)); }
};
// Holds raw pointers to systems owned by the container and runs them in the order received,
// closing each tick with "cleanup".
class Group : public Di::ITickable, public Di::IDisposable {
public:
    Group(Journal& j, std::vector<ISystem*> systems) : _j(j), _systems(std::move(systems)) {}
    void Tick() override {
        for (auto* s : _systems)
            s->Execute(_j);
        _j.lines.push_back("cleanup");
    }
    void Dispose() override { _j.lines.push_back("teardown"); }

private:
    Journal& _j;
    std::vector<ISystem*> _systems;
};

TEST(DiRoles, FactoryBuiltGroupsTickTheirIdBoundSystemsInOrder) {
    Journal j;
    DiContainer c;
    c.Bind<Journal>().FromInstance(&j);
    c.Bind<ISystem>().WithId("update").To<System<2>>().AsSingle();
    c.Bind<ISystem>().WithId("other").To<System<9>>().AsSingle();
    c.Bind<ISystem>().WithId("update").To<System<1>>().AsSingle();
    // Makes two groups of one concrete type under different ids. They must be separate objects,
    // although both are AsSingle.
    for (std::string id : {"update", "fixed"})
        c.BindInterfacesAndSelfTo<Group>()
            .WithId(id)
            .FromFactory([id](Di::InjectContext& ctx) {
                // Runs during BuildRoots, after the loop has ended, so the id is captured by
                // value. No system is bound under "fixed", so that group gets an empty list.
                return std::make_shared<Group>(ctx.Container().Resolve<Journal>(),
                                               ctx.Container().ResolveAll<ISystem>(id));
            })
            .AsSingle();
    c.BuildRoots();
    c.Tick();
    c.Dispose();
    // The "update" group gives s2, s1 and cleanup, the empty one just cleanup. System 9 sits under
    // "other", which no group asks for.
    EXPECT_EQ(j.lines, (std::vector<std::string>{"s2", "s1", "cleanup", "cleanup", "teardown", "teardown"}));
}

} // namespace
