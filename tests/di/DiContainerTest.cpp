/*
 * Exercises DiContainer from binding to resolving: scopes, sources, ids, parent containers,
 * constructor and method injection, and error texts. The tests build their own containers, so no
 * binding carries over between them. The small types up front state their needs through a Deps
 * alias or a static Create function, and the tests compare addresses to prove that objects are
 * shared or distinct. The expected error texts spell out "(anonymous namespace)::", so moving
 * these types elsewhere changes what the error cases must look for.
 */
#include "di/DiContainer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Di::DiContainer;
using Di::ResolveError;

struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
// The virtual destructor makes the type polymorphic, which the dynamic_cast back to Service
// depends on.
struct IOther {
    virtual ~IOther() = default;
};
// IOther is the second base, so its part sits at a different address from the Service itself.
// Pointers obtained under the two contracts need a cast before they can be compared.
struct Service : IService, IOther {
    int Value() const override { return 42; }
};

// Carries an id as a type, so that Di::Id can take it as a template argument. Value has to match
// the text given to WithId.
struct LevelId {
    static constexpr const char* Value = "level";
};

/// Takes its dependencies in every supported form.
struct Consumer {
    using Deps =
        Di::Deps<IService, IService, Di::Id<int, LevelId>, Di::Optional<IOther>, Di::All<std::string>>;
    // The parameters follow the order of Deps. IService is listed twice because it is taken once
    // by reference and once as a shared pointer.
    Consumer(IService& byRef, std::shared_ptr<IService> shared, int level, IOther* other,
             std::vector<std::string*> names)
        : byRef(byRef), shared(std::move(shared)), level(level), other(other), names(std::move(names)) {}
    IService& byRef;
    std::shared_ptr<IService> shared;
    int level;
    IOther* other;
    std::vector<std::string*> names;
};

// Declares no Deps. Bound without a factory, it still comes out with the bound level, so the
// container must have gone through Create.
struct Made {
    static std::unique_ptr<Made> Create(DiContainer& c) {
        auto m = std::make_unique<Made>();
        m->level = c.Resolve<int>("level");
        return m;
    }
    // Zero differs from the levels bound in the tests (1, 3 and 5), so an object built without
    // Create or a factory would be noticed.
    int level = 0;
};

TEST(DiContainer, ScopesAndSources) {
    DiContainer c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<Service>().AsTransient();
    EXPECT_EQ(&c.Resolve<IService>(), &c.Resolve<IService>());
    // Two objects are sure to have different addresses only while both exist, so the check relies
    // on the first transient outliving the second Resolve.
    EXPECT_NE(&c.Resolve<Service>(), &c.Resolve<Service>());

    // Declared before the container that gets its raw pointer, so it is destroyed after it. It
    // lives on the stack, so the container must not delete it.
    Service kept;
    auto shared = std::make_shared<Service>();
    DiContainer d;
    d.Bind<IService>().FromInstance(&kept);
    d.Bind<IOther>().FromInstance(shared);
    d.Bind<int>().FromInstance(7);
    d.Bind<std::string>().FromInstance("made from a literal");
    EXPECT_EQ(&d.Resolve<IService>(), &kept);
    EXPECT_EQ(&d.Resolve<IOther>(), shared.get());
    EXPECT_EQ(d.Resolve<int>(), 7);
    EXPECT_EQ(d.Resolve<std::string>(), "made from a literal");
    EXPECT_EQ(d.ResolveShared<IOther>().get(), shared.get());
}

// Three statements name Service and must end in one object. IService is bound by the first and the
// third, so ResolveAll returns two entries with the same address, while IOther has one binding and
// can be resolved directly.
TEST(DiContainer, AsSingleSharesOneInstancePerConcreteTypeAcrossStatements) {
    DiContainer c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<IOther>().To<Service>().AsSingle();
    c.BindInterfacesAndSelfTo<Service, IService>().AsSingle();
    // Casts from the second base back to the whole object, which makes the address comparable with
    // the one resolved as Service.
    auto* viaOther = dynamic_cast<Service*>(&c.Resolve<IOther>());
    EXPECT_EQ(viaOther, &c.Resolve<Service>());
    EXPECT_EQ(static_cast<IService*>(viaOther), c.ResolveAll<IService>()[0]);
    EXPECT_EQ(c.ResolveAll<IService>()[0], c.ResolveAll<IService>()[1]);
}

TEST(DiContainer, FactoriesReceiveContainerOrContext) {
    DiContainer c;
    c.Bind<int>().WithId("level").FromInstance(3);
    // The context tells the factory which id and contract were asked for. Here the id is "name"
    // and the contract is std::string, giving "name:string".
    c.Bind<std::string>().WithId("name").FromFactory([](Di::InjectContext& ctx) {
        return std::string(ctx.Id()) + (ctx.Contract() == typeid(std::string) ? ":string" : ":?");
    });
    c.Bind<Made>().FromFactory([](DiContainer& d) { return Made::Create(d); }).AsSingle();
    // A factory may compile with a null result, but resolving it has to throw, because Resolve
    // returns a reference.
    c.Bind<IService>().FromFactory([](DiContainer&) -> Service* { return nullptr; });
    EXPECT_EQ(c.Resolve<std::string>("name"), "name:string");
    EXPECT_EQ(c.Resolve<Made>().level, 3);
    EXPECT_THROW(c.Resolve<IService>(), ResolveError);
}

TEST(DiContainer, ConstructorInjectionInEveryParameterForm) {
    DiContainer c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<int>().WithId("level").FromInstance(5);
    c.Bind<std::string>().FromInstance(std::string("a"));
    c.Bind<std::string>().FromInstance(std::string("b"));
    c.Bind<Consumer>().AsSingle();
    c.Bind<Made>().AsSingle();

    Consumer& x = c.Resolve<Consumer>();
    EXPECT_EQ(&x.byRef, &c.Resolve<IService>());
    EXPECT_EQ(x.shared.get(), &x.byRef);
    EXPECT_EQ(x.level, 5);
    // Service also derives from IOther, but no statement binds IOther here, so the optional
    // parameter stays null.
    EXPECT_EQ(x.other, nullptr);
    // Asserts instead of expecting, because the next line indexes both elements.
    ASSERT_EQ(x.names.size(), 2u);
    EXPECT_EQ(*x.names[0] + *x.names[1], "ab");
    EXPECT_EQ(c.Resolve<Made>().level, 5);
}

TEST(DiContainer, IdsSelectBindingsAndResolveAllKeepsBindingOrder) {
    DiContainer c;
    c.Bind<int>().WithId("a").FromInstance(1);
    c.Bind<int>().WithId("b").FromInstance(2);
    c.Bind<int>().WithId("a").FromInstance(3);
    c.Bind<int>().FromInstance(4);
    EXPECT_EQ(c.Resolve<int>("b"), 2);
    // Three other int bindings exist, all with ids. A request without an id matches just the one
    // bound without an id, so it is not ambiguous.
    EXPECT_EQ(c.Resolve<int>(), 4);
    std::vector<int> a;
    for (int* p : c.ResolveAll<int>("a"))
        a.push_back(*p);
    EXPECT_EQ(a, (std::vector<int>{1, 3}));
    // An unknown id gives an empty list here and a null pointer from TryResolve, where Resolve
    // would throw.
    EXPECT_TRUE(c.ResolveAll<int>("none").empty());
    EXPECT_EQ(c.TryResolve<int>("none"), nullptr);
    EXPECT_FALSE(c.HasBinding<int>("none"));
    EXPECT_TRUE(c.HasBinding<int>("b"));
}

TEST(DiContainer, ParentsFallThroughAndBuildFromTheirOwnBindings) {
    DiContainer project;
    project.Bind<int>().FromInstance(1);
    project.Bind<std::string>().WithId("x").FromInstance(std::string("project"));
    // The factory gets the container that holds the binding, not the one that was asked. Resolving
    // through the scene therefore still reads the project's 1 and not the scene's 2.
    project.Bind<Made>()
        .FromFactory([](DiContainer& own) {
            Made m;
            m.level = own.Resolve<int>();
            return m;
        })
        .AsSingle();
    // Keeps a pointer to its parent, so it is declared later and destroyed first.
    DiContainer scene(&project);
    scene.Bind<int>().FromInstance(2);
    scene.Bind<std::string>().WithId("x").FromInstance(std::string("scene"));

    EXPECT_EQ(scene.Resolve<int>(), 2);        // nearest container wins
    EXPECT_EQ(scene.Resolve<Made>().level, 1); // a project single never sees scene bindings
    std::vector<std::string> all;
    // Unlike Resolve, which stops at the nearest match, ResolveAll gathers from both containers,
    // the scene's entries before the project's.
    for (auto* s : scene.ResolveAll<std::string>("x"))
        all.push_back(*s);
    EXPECT_EQ(all, (std::vector<std::string>{"scene", "project"}));
    EXPECT_EQ(&scene.Resolve<DiContainer>(), &scene);
    EXPECT_EQ(&project.Resolve<DiContainer>(), &project);
    EXPECT_TRUE(scene.HasBinding<Made>());
    EXPECT_FALSE(scene.HasLocalBinding<Made>());
}

TEST(DiContainer, InvokeResolvesMethodParameters) {
    struct Target {
        void Construct(IService& s, int level, IOther* other) {
            value = s.Value() + level;
            otherSeen = other;
        }
        void ConstructWithId(int level) { value = level; }
        int value = 0;
        // Starts as a non-null value that is not to be dereferenced, so finding null afterwards
        // proves that Invoke passed the argument.
        IOther* otherSeen = reinterpret_cast<IOther*>(1);
    };
    DiContainer c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<int>().FromInstance(1);
    c.Bind<int>().WithId("level").FromInstance(9);
    Target t;
    c.Invoke(t, &Target::Construct);
    // 42 from Service plus the int 1 bound without an id.
    EXPECT_EQ(t.value, 43);
    EXPECT_EQ(t.otherSeen, nullptr);
    // A plain int parameter cannot carry an id, so the Deps argument supplies it and selects 9
    // instead of 1.
    c.Invoke<Di::Deps<Di::Id<int, LevelId>>>(t, &Target::ConstructWithId);
    EXPECT_EQ(t.value, 9);
}

// ---------------------------------------------------------------- errors

struct CycleB;
// Names CycleB while it is only declared, so Deps has to accept incomplete types.
struct CycleA {
    using Deps = Di::Deps<CycleB>;
    explicit CycleA(CycleB&) {}
};
struct CycleB {
    using Deps = Di::Deps<CycleA>;
    explicit CycleB(CycleA&) {}
};
struct NeedsLevel {
    using Deps = Di::Deps<Di::Id<int, LevelId>>;
    explicit NeedsLevel(int) {}
};

// Returns the message of a ResolveError. Other exceptions pass through and fail the calling test,
// and "no error" shows up in the failure output when nothing was thrown.
std::string ErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ResolveError& e) {
        return e.what();
    }
    return "no error";
}

TEST(DiContainer, ErrorsNameTheTypeTheIdAndTheRemedy) {
    DiContainer c;
    c.Bind<NeedsLevel>().AsSingle();
    c.Bind<CycleA>().AsSingle();
    c.Bind<CycleB>().AsSingle();
    // Names no implementation for an abstract type. The statement itself is accepted, and the
    // error comes when it is resolved.
    c.Bind<IService>();
    c.Bind<IOther>().To<Service>().AsSingle();
    c.Bind<IOther>().To<Service>().AsSingle();
    struct Case {
        std::function<void()> action;
        std::vector<std::string> parts;
    };
    // The actions capture the container by reference and run later in the loop, after all the
    // bindings above are in place.
    const std::vector<Case> cases = {
        {[&] { c.Resolve<NeedsLevel>(); },
         {"no binding for 'int' with id \"level\"", "needed by '(anonymous namespace)::NeedsLevel'",
          "Bind<int>()"}},
        {[&] { c.Resolve<CycleA>(); },
         {"circular dependency: (anonymous namespace)::CycleA -> (anonymous namespace)::CycleB -> "
          "(anonymous namespace)::CycleA"}},
        {[&] { c.Resolve<IService>(); }, {"'(anonymous namespace)::IService'", "To<Impl>()"}},
        {[&] { c.Resolve<IOther>(); }, {"2 bindings for '(anonymous namespace)::IOther'", "ResolveAll"}},
        {[&] { c.Bind<IService>().FromInstance(static_cast<Service*>(nullptr)); }, {"null pointer"}},
    };
    for (const Case& k : cases) {
        std::string msg = ErrorOf(k.action);
        for (const std::string& part : k.parts)
            EXPECT_NE(msg.find(part), std::string::npos) << msg;
    }
    // A failed construction leaves the container usable.
    c.Bind<int>().WithId("level").FromInstance(1);
    // The same type failed in the first case. Now that its id is bound it must build, so the
    // failed attempt may not leave it marked as under construction.
    EXPECT_NO_THROW(c.Resolve<NeedsLevel>());
}

} // namespace

namespace Outer {
struct Inner {
    template <class T> struct Box {};
};
} // namespace Outer

// Only the outer name is shortened: a template argument keeps its qualification, as in
// "Box<Outer::Inner>".
TEST(DiTypeName, ShortNamesDropNamespacesAndEnclosingClasses) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {Di::ShortTypeName(typeid(Outer::Inner)), "Inner"},
        {Di::ShortTypeName(typeid(Outer::Inner::Box<Outer::Inner>)), "Box<Outer::Inner>"},
        {Di::ShortTypeName(typeid(Service)), "Service"},
        {Di::ShortTypeName(typeid(int)), "int"},
    };
    for (const auto& [got, want] : cases)
        EXPECT_EQ(got, want);
}
