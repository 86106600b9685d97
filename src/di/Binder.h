#pragma once

#include "di/DiContainer.h"

namespace Di {

/// The fluent half of a Bind... call. The binding exists from the Bind call on; these
/// calls only refine it, and must all be made in the same statement:
///     container.Bind<IFoo>().WithId("a").To<Foo>().AsSingle().NonLazy();
template <class... Contracts> class Binder {
public:
    Binder(DiContainer& container, Internal::Statement& statement)
        : _container(&container), _st(&statement) {}

    /// Only requests with this id match the binding.
    Binder& WithId(std::string id) {
        _st->id = std::move(id);
        return *this;
    }

    /// The container makes an Impl (through its Deps, Create or default constructor).
    template <class Impl> Binder& To() {
        static_assert((std::is_base_of_v<Contracts, Impl> && ...),
                      "To<Impl>: Impl must derive from every contract");
        static_assert(
            Internal::Constructible<Impl>,
            "To<Impl>: the container cannot make Impl: declare `using Deps = Di::Deps<...>;` with a "
            "matching constructor, or a static Create(Di::DiContainer&), or bind FromInstance/FromFactory");
        SetNew<Impl>();
        return *this;
    }

    /// An existing object, not owned: it must outlive the container's use of it.
    /// (With one contract made from U*, as a std::string from a literal, a new value instead.)
    template <class U> Binder& FromInstance(U* object) {
        using First = std::tuple_element_t<0, std::tuple<Contracts...>>;
        if constexpr (sizeof...(Contracts) == 1 && !std::is_same_v<std::remove_cv_t<U>, First> &&
                      !std::is_base_of_v<First, U> && std::is_constructible_v<First, U*>) {
            // A literal or pointer that makes the contract's value ("Level 1" for a std::string).
            return FromInstance(std::make_shared<First>(object));
        } else {
            static_assert(!std::is_const_v<U>, "FromInstance needs a non-const object: Resolve hands out T&");
            if (!object)
                throw ResolveError("Di: FromInstance of " + TypeName<U>() + " bound as " + ContractNames() +
                                   " got a null pointer");
            SetConcrete<U>();
            _st->source = Internal::Source::Instance;
            _st->scope = Internal::Scope::Single;
            _st->instance = std::shared_ptr<void>(std::shared_ptr<void>(), object);
            _st->make = nullptr;
            return *this;
        }
    }
    /// An existing object, shared with the caller.
    template <class U> Binder& FromInstance(std::shared_ptr<U> object) {
        if (!object)
            throw ResolveError("Di: FromInstance of " + TypeName<U>() + " bound as " + ContractNames() +
                               " got a null pointer");
        SetConcrete<U>();
        _st->source = Internal::Source::Instance;
        _st->scope = Internal::Scope::Single;
        _st->instance = std::move(object);
        _st->make = nullptr;
        return *this;
    }
    /// A copy (or the moved value), owned by the container; with one contract C the value
    /// may be anything C is made from (FromInstance("Level 1") for a std::string). To bind
    /// an object you keep (a component, a field), pass a pointer instead.
    template <class U>
    requires(!std::is_pointer_v<std::remove_cvref_t<U>> &&
             !Internal::IsSharedPtr<std::remove_cvref_t<U>>) Binder& FromInstance(U&& value) {
        using V = std::remove_cvref_t<U>;
        using First = std::tuple_element_t<0, std::tuple<Contracts...>>;
        if constexpr (sizeof...(Contracts) == 1 && !std::is_same_v<V, First> &&
                      !std::is_base_of_v<First, V> && std::is_constructible_v<First, U&&>) {
            return FromInstance(std::make_shared<First>(std::forward<U>(value)));
        } else {
            static_assert(std::is_constructible_v<V, U&&>,
                          "FromInstance(value) copies the value; to bind an object "
                          "that cannot be copied, pass a pointer");
            return FromInstance(std::make_shared<V>(std::forward<U>(value)));
        }
    }

    /// A function that makes the object: fn(DiContainer&) or fn(InjectContext&). It may
    /// return std::shared_ptr<E> or std::unique_ptr<E> (owned), E* or E& (not owned; null
    /// is an error) or an E by value (owned).
    template <class F> Binder& FromFactory(F factory) {
        using R = decltype(CallFactory(factory, std::declval<InjectContext&>()));
        using E = typename Internal::FactoryResult<R>::Element;
        SetConcrete<E>();
        _st->source = Internal::Source::Factory;
        _st->instance = nullptr;
        _st->make = [factory = std::move(factory)](InjectContext& ctx) mutable -> std::shared_ptr<void> {
            if constexpr (std::is_pointer_v<R>) {
                R p = CallFactory(factory, ctx);
                if (!p)
                    throw ResolveError("Di: the factory for " + TypeName(ctx.Contract()) + " returned null");
                return Internal::FactoryResult<R>::Erase(p);
            } else {
                return Internal::FactoryResult<R>::Erase(CallFactory(factory, ctx));
            }
        };
        return *this;
    }

    Binder& AsSingle() {
        _st->scope = Internal::Scope::Single;
        return *this;
    }
    Binder& AsTransient() {
        if (_st->source == Internal::Source::Instance)
            throw ResolveError("Di: " + ContractNames() + " is bound FromInstance, which is always single");
        _st->scope = Internal::Scope::Transient;
        return *this;
    }
    /// Made by BuildRoots even when nothing asks for it.
    Binder& NonLazy() {
        _st->nonLazy = true;
        return *this;
    }

    /// Runs after each object of this binding is made and stored (so it may resolve the
    /// binding itself); memory pools fill themselves here.
    template <class Concrete> Binder& OnMade(std::function<void(Concrete&, DiContainer&)> hook) {
        _st->afterCreate = [hook = std::move(hook)](void* p, DiContainer& c) {
            hook(*static_cast<Concrete*>(p), c);
        };
        return *this;
    }

private:
    friend class DiContainer;

    /// Used by DiContainer::Bind...: the concrete type before any To / From call.
    template <class T> void SetDefaultConcrete() {
        if constexpr (Internal::Constructible<T>) {
            SetNew<T>();
        } else {
            _st->concrete = &typeid(T);
            _st->casters.clear();
        }
    }

    template <class F> static decltype(auto) CallFactory(F& f, InjectContext& ctx) {
        if constexpr (std::is_invocable_v<F&, InjectContext&>)
            return f(ctx);
        else if constexpr (std::is_invocable_v<F&, DiContainer&>)
            return f(ctx.Container());
        else
            static_assert(Internal::AlwaysFalse<F>,
                          "FromFactory needs fn(Di::DiContainer&) or fn(Di::InjectContext&)");
    }

    template <class Impl> void SetNew() {
        SetConcrete<Impl>();
        _st->source = Internal::Source::New;
        _st->instance = nullptr;
        _st->make = [](InjectContext& ctx) -> std::shared_ptr<void> {
            return ctx.Container().template Construct<Impl>();
        };
    }

    /// One caster per contract slot: the listed contracts first, then the roles that
    /// BindInterfaces... appended.
    template <class Concrete> void SetConcrete() {
        static_assert(((std::is_same_v<Contracts, Concrete> || std::is_base_of_v<Contracts, Concrete>)&&...),
                      "the bound object must be of, or derive from, every contract of the binding");
        _st->concrete = &typeid(Concrete);
        _st->casters.clear();
        (_st->casters.push_back(&Internal::Cast<Contracts, Concrete>), ...);
        for (std::size_t i = _st->casters.size(); i < _st->contracts.size(); ++i)
            _st->casters.push_back(RoleCaster<Concrete>(*_st->contracts[i]));
    }

    template <class Concrete> Internal::Caster RoleCaster(const std::type_info& role) {
        if constexpr (std::is_base_of_v<IInitializable, Concrete>)
            if (role == typeid(IInitializable))
                return &Internal::Cast<IInitializable, Concrete>;
        if constexpr (std::is_base_of_v<ITickable, Concrete>)
            if (role == typeid(ITickable))
                return &Internal::Cast<ITickable, Concrete>;
        if constexpr (std::is_base_of_v<IFixedTickable, Concrete>)
            if (role == typeid(IFixedTickable))
                return &Internal::Cast<IFixedTickable, Concrete>;
        if constexpr (std::is_base_of_v<ILateTickable, Concrete>)
            if (role == typeid(ILateTickable))
                return &Internal::Cast<ILateTickable, Concrete>;
        if constexpr (std::is_base_of_v<IDisposable, Concrete>)
            if (role == typeid(IDisposable))
                return &Internal::Cast<IDisposable, Concrete>;
        throw ResolveError("Di: " + TypeName<Concrete>() + " does not implement " + TypeName(role) +
                           ", which its binding carries");
    }

    std::string ContractNames() const {
        std::string out;
        for (auto* c : _st->contracts)
            out += (out.empty() ? "" : ", ") + TypeName(*c);
        return out;
    }

    DiContainer* _container;
    Internal::Statement* _st;
};

} // namespace Di
