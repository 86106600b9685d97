#pragma once

// The dependency-injection container.
//
// Bindings map a contract type (and an optional string id) to a way of making an object:
//
//     container.Bind<IViewService>().To<GameViewService>().AsSingle();
//     container.Bind<int>().FromInstance(level);                  // a copy, owned by the container
//     container.Bind<IInputService>().FromInstance(_cockroachInput); // a pointer: not owned
//     container.BindInterfacesTo<DeathServices>().AsSingle();     // its roles (IInitializable, ...)
//     container.Bind<ISystem>().WithId(updateId).To<JumpSystem>().AsSingle();
//     auto& view = container.Resolve<IViewService>();
//     std::vector<ISystem*> systems = container.ResolveAll<ISystem>(updateId);
//
// Constructor injection, without reflection: a class lists its dependencies, in
// constructor-parameter order, and has a matching public constructor. A parameter may
// take a dependency by reference, by const reference, by value (a copy) or as a
// std::shared_ptr (which keeps it alive):
//
//     struct LevelNumberId { static constexpr const char* Value = "level"; };
//     class JumpSystem : public ISystem {
//     public:
//         using Deps = Di::Deps<IGameContext, IInputService, Di::Id<int, LevelNumberId>,
//                               Di::Optional<ITutorial>>;
//         JumpSystem(IGameContext& context, std::shared_ptr<IInputService> input, int level,
//                    ITutorial* tutorialOrNull);
//     };
//
// Instead of Deps a class may have `static std::unique_ptr<T> Create(Di::DiContainer&)`
// (or returning std::shared_ptr<T> or T); a class with neither is default-constructed.
// Components are injected through their virtual Inject(DiContainer&), which usually just
// forwards to Invoke: `void Inject(Di::DiContainer& c) override { c.Invoke(*this, &Me::Construct); }`
// (the parameter types of Construct are the dependencies: T& / T / shared_ptr<T> are
// required, T* is optional, std::vector<T*> is all bindings); with ids, name the list:
// `c.Invoke<Di::Deps<Di::Id<int, LevelNumberId>>>(*this, &Me::Construct)`.
// Every container resolves DiContainer as itself (the one that owns the binding being made).
//
// Scopes: AsSingle makes one instance per binding statement; statements that build the same
// concrete type with To<T>() (or Bind<T>()) and AsSingle share one instance, whatever their
// contracts. AsTransient (the default for Bind / To / FromFactory) makes a new object on each
// request; the container keeps transients alive until it is destroyed so a Resolve
// reference stays valid. FromInstance is always single.
//
// Parents: a scene container has the project container as parent. Resolve looks locally
// first, then in the parent chain; an object made by a parent's binding gets its own
// dependencies from that parent (a project service never sees a scene's bindings).
// ResolveAll gathers the local bindings first, then the parent's, each in binding order.
// Roles (Roles.h) are local: each container calls only the role objects it binds.
//
// Roles and their order: BuildRoots() makes every NonLazy binding and every binding that
// has a role contract, in binding order. Initialize() calls IInitializable::Initialize once
// per object in binding order; Tick / FixedTick / LateTick call their role in binding order;
// Dispose() calls IDisposable::Dispose in binding order, once (later calls do nothing, and
// ticks stop). An object bound under one role through several statements is called once.
// Owned objects are destroyed with the container, newest first, so an object outlives
// everything that was built from it.
//
// Errors: a missing binding, two bindings where one is needed, a circular construction or
// a binding without a source throws std::logic_error (Di::ResolveError) naming the demangled
// type and id and what to do.
//
// Single-threaded: the container is used on the main thread only.

#include "di/Deps.h"
#include "di/InjectContext.h"
#include "di/Roles.h"
#include "di/TypeName.h"
#include "di/internal/Statement.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {
class Component;
class GameObject;
class Prefab;
class Scene;
class Transform;
} // namespace Engine

namespace Di {

class DiContainer;
template <class... Contracts> class Binder;

/// A failed resolve or an unusable binding; the message says what to bind or change.
class ResolveError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

/// Makes a tree of game objects in a scene under a parent (null: a root). Prefab
/// instantiation goes through one of these, so the container can inject what it makes.
using ObjectMaker = std::function<Engine::GameObject&(Engine::Scene&, Engine::Transform*)>;

namespace Internal {

template <class T> inline constexpr bool AlwaysFalse = false;
template <class T> inline constexpr bool IsSharedPtr = false;
template <class T> inline constexpr bool IsSharedPtr<std::shared_ptr<T>> = true;

template <class T>
concept HasCreate = requires(DiContainer& c) {
    T::Create(c);
};
template <class T>
concept HasDeps = requires {
    typename T::Deps;
};
/// The container can make a T by itself.
template <class T>
concept Constructible =
    !std::is_abstract_v<T> && (HasCreate<T> || HasDeps<T> || std::is_default_constructible_v<T>);

template <class D> struct DepTraits {
    using Type = D;
    static std::string_view IdOf() { return {}; }
};
template <class T, class Tag> struct DepTraits<Id<T, Tag>> {
    using Type = T;
    static std::string_view IdOf() { return std::string_view(Tag::Value); }
};

/// A dependency resolved ahead of the constructor call (so resolution runs in list order),
/// converting to whatever parameter form the constructor takes.
template <class D> struct Resolved {
    using T = typename DepTraits<D>::Type;
    explicit Resolved(DiContainer& c);
    operator T&() const { return *ptr; }
    operator std::shared_ptr<T>() const { return ptr; }
    std::shared_ptr<T> ptr;
};
template <class X> struct Resolved<Optional<X>> {
    using T = typename DepTraits<X>::Type;
    explicit Resolved(DiContainer& c);
    operator T*() const { return ptr; }
    T* ptr;
};
template <class X> struct Resolved<All<X>> {
    using T = typename DepTraits<X>::Type;
    explicit Resolved(DiContainer& c);
    operator std::vector<T*>() const { return items; }
    std::vector<T*> items;
};

/// The dependency a method parameter stands for (for Invoke without an explicit list).
template <class P> struct DepOfParam { using Type = std::remove_cvref_t<P>; };
template <class P> struct DepOfParam<P*> { using Type = Optional<std::remove_cv_t<P>>; };
template <class P> struct DepOfParam<P* const> : DepOfParam<P*> {};
template <class P> struct DepOfParam<std::shared_ptr<P>> { using Type = std::remove_cv_t<P>; };
template <class P> struct DepOfParam<const std::shared_ptr<P>&> : DepOfParam<std::shared_ptr<P>> {};
template <class P> struct DepOfParam<std::vector<P*>> { using Type = All<std::remove_cv_t<P>>; };
template <class P> struct DepOfParam<const std::vector<P*>&> : DepOfParam<std::vector<P*>> {};
template <class P> struct DepOfParam<P&> : DepOfParam<std::remove_cv_t<P>> {};

template <class R> struct FactoryResult;
template <class E> struct FactoryResult<std::shared_ptr<E>> {
    using Element = E;
    static std::shared_ptr<void> Erase(std::shared_ptr<E> p) { return p; }
};
template <class E> struct FactoryResult<std::unique_ptr<E>> {
    using Element = E;
    static std::shared_ptr<void> Erase(std::unique_ptr<E> p) { return std::shared_ptr<E>(std::move(p)); }
};
template <class E> struct FactoryResult<E*> {
    using Element = E;
    /// Not owned: an aliasing pointer without a control block.
    static std::shared_ptr<void> Erase(E* p) { return std::shared_ptr<void>(std::shared_ptr<void>(), p); }
};
template <class E> struct FactoryResult<E&> : FactoryResult<E*> {
    static std::shared_ptr<void> Erase(E& r) { return FactoryResult<E*>::Erase(&r); }
};
template <class E> struct FactoryResult {
    using Element = E;
    static std::shared_ptr<void> Erase(E&& value) { return std::make_shared<E>(std::move(value)); }
};

template <class Contract, class Concrete> void* Cast(void* p) {
    return static_cast<void*>(static_cast<Contract*>(static_cast<Concrete*>(p)));
}

} // namespace Internal

class DiContainer {
public:
    /// A container whose lookups fall through to `parent` (which must outlive it).
    explicit DiContainer(DiContainer* parent = nullptr);
    /// Disposes (errors are logged), then destroys owned objects newest first.
    ~DiContainer();
    DiContainer(const DiContainer&) = delete;
    DiContainer& operator=(const DiContainer&) = delete;

    DiContainer* Parent() const { return _parent; }

    // ---------------------------------------------------------------- binding

    /// Binds contract T; without To / FromInstance / FromFactory it makes a T itself.
    template <class T> Binder<T> Bind();
    /// Binds the listed interfaces of T and every role of Roles.h that T has, to T.
    template <class T, class... Ifaces> Binder<Ifaces...> BindInterfacesTo();
    /// As BindInterfacesTo, and T itself as a contract too.
    template <class T, class... Ifaces> Binder<T, Ifaces...> BindInterfacesAndSelfTo();

    // ---------------------------------------------------------------- resolving

    /// The one object bound as T (with `id`), made on first request. Throws ResolveError
    /// when nothing or more than one binding matches in the nearest container that has any.
    template <class T> T& Resolve(std::string_view id = {}) { return *ResolveShared<T>(id); }
    /// As Resolve, sharing ownership (no ownership for objects bound by pointer).
    template <class T> std::shared_ptr<T> ResolveShared(std::string_view id = {});
    /// As Resolve, but null when nothing is bound (other faults still throw).
    template <class T> T* TryResolve(std::string_view id = {});
    /// Every object bound as T with `id`: local bindings, then the parent's, in binding
    /// order. An id without bindings gives an empty list.
    template <class T> std::vector<T*> ResolveAll(std::string_view id = {});
    /// True when T with `id` is bound here or in a parent.
    template <class T> bool HasBinding(std::string_view id = {}) const {
        return HasBindingErased(typeid(T), id, true);
    }
    template <class T> bool HasLocalBinding(std::string_view id = {}) const {
        return HasBindingErased(typeid(T), id, false);
    }

    /// Makes a new, unbound T with its dependencies from this container (the caller owns it).
    template <class T> std::shared_ptr<T> Construct();
    /// Calls obj.method(dependencies...). The dependencies are the method's parameter types
    /// (T&, T, shared_ptr<T>: required; T*: optional; std::vector<T*>: all), or TDeps when given.
    template <class TDeps = void, class T, class R, class... P> R Invoke(T& obj, R (T::*method)(P...));

    // ---------------------------------------------------------------- roles

    /// Makes the NonLazy bindings and those with a role, in binding order. Bindings added
    /// later are picked up by calling it again.
    void BuildRoots();
    /// IInitializable::Initialize of every root not yet initialised, in binding order.
    void Initialize();
    void Tick();
    void FixedTick();
    void LateTick();
    /// IDisposable::Dispose of every root in binding order, once; ticks stop. If some throw,
    /// the rest still run and the first error is rethrown at the end.
    void Dispose();
    bool Disposed() const { return _disposed; }

    // ---------------------------------------------------------------- scene objects

    /// The scene that Instantiate makes objects in (not owned).
    void SetScene(Engine::Scene* scene) { _scene = scene; }
    Engine::Scene* GetScene() const { return _scene; }

    /// Calls Component::Inject once per component (later calls skip it).
    void Inject(Engine::Component& component);
    /// Injects every component of the object, then its children, depth-first in hierarchy
    /// order (inactive ones too). Objects made during this are injected when they are made.
    void InjectGameObject(Engine::GameObject& object);
    /// Injects every object of the scene, roots in order, depth-first.
    void InjectScene(Engine::Scene& scene);
    bool IsInjected(const Engine::Component& component) const;

    /// Makes objects in this container's scene with wake-ups held, injects every component
    /// of them, then releases wake-ups (so their Awake sees the injected dependencies). If
    /// injection throws, the new object is destroyed (at the end of the frame) and the
    /// error propagates.
    Engine::GameObject& Instantiate(const ObjectMaker& make, Engine::Transform* parent = nullptr);
    Engine::GameObject& Instantiate(const Engine::Prefab& prefab, Engine::Transform* parent = nullptr);

private:
    template <class... C> friend class Binder;
    template <class D> friend struct Internal::Resolved;

    struct Match {
        Internal::Statement* statement;
        std::size_t slot;
    };
    struct Frame {
        const void* key;
        const std::type_info* type;
    };

    Internal::Statement& AddStatement(std::vector<const std::type_info*> contracts);
    template <class T> static void AddRoleContracts(std::vector<const std::type_info*>& contracts);

    std::shared_ptr<void> ResolveErased(const std::type_info& contract, std::string_view id, bool required);
    std::vector<std::shared_ptr<void>> ResolveAllErased(const std::type_info& contract, std::string_view id);
    bool HasBindingErased(const std::type_info& contract, std::string_view id, bool withParents) const;
    void FindLocal(const std::type_info& contract, std::string_view id, std::vector<Match>& out) const;
    /// The concrete object of a statement of this container, made when due.
    std::shared_ptr<void> Produce(Internal::Statement& st, const std::type_info& contract,
                                  std::string_view id);
    std::shared_ptr<void> Build(Internal::Statement& st, const void* key, const std::type_info& contract,
                                std::string_view id);
    const std::type_info* CurrentRequester() const;
    void InjectTree(Engine::GameObject& object);

    DiContainer* _parent;
    Engine::Scene* _scene = nullptr;
    std::vector<std::unique_ptr<Internal::Statement>> _statements;
    std::unordered_map<std::type_index, std::vector<Match>> _index;
    /// AsSingle instances of To<T>() bindings, by concrete type: shared by their statements.
    std::unordered_map<std::type_index, std::shared_ptr<void>> _singles;
    /// Every object this container made, in creation order (released newest first).
    std::vector<std::shared_ptr<void>> _owned;
    std::vector<Frame> _building;

    std::vector<IInitializable*> _initializables;
    std::vector<ITickable*> _tickables;
    std::vector<IFixedTickable*> _fixedTickables;
    std::vector<ILateTickable*> _lateTickables;
    std::vector<IDisposable*> _disposables;
    std::size_t _initialized = 0;
    bool _disposed = false;

    std::unordered_set<int> _injected; ///< instance ids of injected components
};

// -------------------------------------------------------------------- Resolved

namespace Internal {

template <class D>
Resolved<D>::Resolved(DiContainer& c) : ptr(c.template ResolveShared<T>(DepTraits<D>::IdOf())) {}

template <class X>
Resolved<Optional<X>>::Resolved(DiContainer& c) : ptr(c.template TryResolve<T>(DepTraits<X>::IdOf())) {}

template <class X>
Resolved<All<X>>::Resolved(DiContainer& c) : items(c.template ResolveAll<T>(DepTraits<X>::IdOf())) {}

template <class T, class... D> std::shared_ptr<T> ConstructWith(DiContainer& c, Deps<D...>*) {
    // Braced initialisation resolves the dependencies left to right.
    std::tuple<Resolved<D>...> args{Resolved<D>(c)...};
    return std::apply([](auto&... a) { return std::make_shared<T>(a...); }, args);
}

} // namespace Internal

} // namespace Di

#include "di/Binder.h"

namespace Di {

template <class T> std::shared_ptr<T> DiContainer::ResolveShared(std::string_view id) {
    std::shared_ptr<void> p = ResolveErased(typeid(T), id, true);
    return std::shared_ptr<T>(p, static_cast<T*>(p.get()));
}

template <class T> T* DiContainer::TryResolve(std::string_view id) {
    return static_cast<T*>(ResolveErased(typeid(T), id, false).get());
}

template <class T> std::vector<T*> DiContainer::ResolveAll(std::string_view id) {
    std::vector<T*> out;
    for (auto& p : ResolveAllErased(typeid(T), id))
        out.push_back(static_cast<T*>(p.get()));
    return out;
}

template <class T> std::shared_ptr<T> DiContainer::Construct() {
    static_assert(!std::is_abstract_v<T>, "the container cannot make an abstract type: bind it To<Impl>()");
    if constexpr (Internal::HasCreate<T>) {
        using R = decltype(T::Create(*this));
        auto erased = Internal::FactoryResult<R>::Erase(T::Create(*this));
        return std::shared_ptr<T>(erased, static_cast<T*>(erased.get()));
    } else if constexpr (Internal::HasDeps<T>) {
        return Internal::ConstructWith<T>(*this, static_cast<typename T::Deps*>(nullptr));
    } else if constexpr (std::is_default_constructible_v<T>) {
        return std::make_shared<T>();
    } else {
        static_assert(
            Internal::AlwaysFalse<T>,
            "the container cannot make this type: declare `using Deps = Di::Deps<...>;` with a matching "
            "constructor, or a static Create(Di::DiContainer&)");
    }
}

template <class TDeps, class T, class R, class... P> R DiContainer::Invoke(T& obj, R (T::*method)(P...)) {
    if constexpr (std::is_void_v<TDeps>) {
        std::tuple<Internal::Resolved<typename Internal::DepOfParam<P>::Type>...> args{
            Internal::Resolved<typename Internal::DepOfParam<P>::Type>(*this)...};
        return std::apply([&](auto&... a) -> R { return (obj.*method)(a...); }, args);
    } else {
        return [&]<class... D>(Deps<D...>*) -> R {
            static_assert(sizeof...(D) == sizeof...(P),
                          "the Deps list and the method's parameters differ in number");
            std::tuple<Internal::Resolved<D>...> args{Internal::Resolved<D>(*this)...};
            return std::apply([&](auto&... a) -> R { return (obj.*method)(a...); }, args);
        }(static_cast<TDeps*>(nullptr));
    }
}

template <class T> void DiContainer::AddRoleContracts(std::vector<const std::type_info*>& contracts) {
    auto add = [&](const std::type_info& role) {
        for (auto* c : contracts)
            if (*c == role)
                return;
        contracts.push_back(&role);
    };
    if constexpr (std::is_base_of_v<IInitializable, T>)
        add(typeid(IInitializable));
    if constexpr (std::is_base_of_v<ITickable, T>)
        add(typeid(ITickable));
    if constexpr (std::is_base_of_v<IFixedTickable, T>)
        add(typeid(IFixedTickable));
    if constexpr (std::is_base_of_v<ILateTickable, T>)
        add(typeid(ILateTickable));
    if constexpr (std::is_base_of_v<IDisposable, T>)
        add(typeid(IDisposable));
}

template <class T> Binder<T> DiContainer::Bind() {
    Binder<T> binder(*this, AddStatement({&typeid(T)}));
    binder.template SetDefaultConcrete<T>();
    return binder;
}

template <class T, class... Ifaces> Binder<Ifaces...> DiContainer::BindInterfacesTo() {
    static_assert((std::is_base_of_v<Ifaces, T> && ...),
                  "BindInterfacesTo<T, I...>: T must implement every I");
    std::vector<const std::type_info*> contracts{&typeid(Ifaces)...};
    AddRoleContracts<T>(contracts);
    if (contracts.empty())
        throw ResolveError("Di: BindInterfacesTo<" + TypeName<T>() +
                           ">: the type has no role interface and none was listed; use Bind<" +
                           TypeName<T>() + ">() or list its interfaces");
    Binder<Ifaces...> binder(*this, AddStatement(std::move(contracts)));
    binder.template SetDefaultConcrete<T>();
    return binder;
}

template <class T, class... Ifaces> Binder<T, Ifaces...> DiContainer::BindInterfacesAndSelfTo() {
    static_assert((std::is_base_of_v<Ifaces, T> && ...),
                  "BindInterfacesAndSelfTo<T, I...>: T must implement every I");
    std::vector<const std::type_info*> contracts{&typeid(T), &typeid(Ifaces)...};
    AddRoleContracts<T>(contracts);
    Binder<T, Ifaces...> binder(*this, AddStatement(std::move(contracts)));
    binder.template SetDefaultConcrete<T>();
    return binder;
}

} // namespace Di
