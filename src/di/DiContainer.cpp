/*
 * Records bindings as statements indexed by contract type, then makes, owns and drives the objects
 * they describe. A request finds its statement in the nearest container that has one, Produce
 * reuses an object or calls Build, and a caster turns the concrete pointer into the contract's
 * pointer. BuildRoots makes the objects with roles and fills the lists that Initialize, the ticks
 * and Dispose walk, so those do nothing for a binding until it has run. For scene objects,
 * InjectTree hands this container to each component once.
 */
#include "di/DiContainer.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

#include <exception>

namespace Di {

namespace {

std::string Describe(const std::type_info& type, std::string_view id) {
    std::string out = "'" + TypeName(type) + "'";
    if (!id.empty())
        out += " with id \"" + std::string(id) + "\"";
    return out;
}

// BuildRoots and Binder's RoleCaster spell out the same five types, so a new role has to be added
// in all three places.
bool IsRole(const std::type_info& t) {
    return t == typeid(IInitializable) || t == typeid(ITickable) || t == typeid(IFixedTickable) ||
           t == typeid(ILateTickable) || t == typeid(IDisposable);
}

// Statements that share a single would otherwise list it twice and have it ticked twice a frame.
// `p` must already point at the R part of the object, as the caster for that role returns it,
// because a cast from void* adjusts nothing.
template <class R> void AddOnce(std::vector<R*>& list, void* p) {
    auto* role = static_cast<R*>(p);
    for (R* r : list)
        if (r == role)
            return;
    list.push_back(role);
}

} // namespace

DiContainer::DiContainer(DiContainer* parent) : _parent(parent) {}

DiContainer::~DiContainer() {
    try {
        Dispose();
    } catch (...) {
        // Dispose has logged every failure.
    }
    // Statements and the singles map hold second references; drop those first so the
    // owned list alone decides the order: newest first.
    _singles.clear();
    // Objects given through FromInstance are never in _owned, so the container's hold on them ends
    // in this loop.
    for (auto& st : _statements)
        st->instance.reset();
    // An object joins _owned after its maker returns, so dependencies built here during that call
    // stand before it. Popping from the back destroys the user before what it uses.
    while (!_owned.empty())
        _owned.pop_back();
}

// ---------------------------------------------------------------------------
// Binding and lookup
// ---------------------------------------------------------------------------

Internal::Statement& DiContainer::AddStatement(std::vector<const std::type_info*> contracts) {
    // Each statement has its own heap block, so the pointers kept in the index and in Binder stay
    // valid while _statements grows.
    auto st = std::make_unique<Internal::Statement>();
    st->order = _statements.size();
    st->contracts = std::move(contracts);
    // One entry per contract, with its slot: the slot later picks the caster for that contract.
    // Bound as IFoo and ITickable, a statement is found under IFoo with slot 0 and under ITickable
    // with slot 1.
    for (std::size_t i = 0; i < st->contracts.size(); ++i)
        _index[std::type_index(*st->contracts[i])].push_back({st.get(), i});
    _statements.push_back(std::move(st));
    return *_statements.back();
}

void DiContainer::FindLocal(const std::type_info& contract, std::string_view id,
                            std::vector<Match>& out) const {
    auto it = _index.find(std::type_index(contract));
    if (it == _index.end())
        return;
    // The id is read from the statement at lookup because WithId sets it after the statement has
    // been indexed. A request without an id matches only statements whose id is empty.
    for (const Match& m : it->second)
        if (m.statement->id == id)
            out.push_back(m);
}

bool DiContainer::HasBindingErased(const std::type_info& contract, std::string_view id,
                                   bool withParents) const {
    if (contract == typeid(DiContainer) && id.empty())
        return true;
    // Tells only that a match exists: with two matches in one container this is true, yet
    // resolving a single object throws.
    std::vector<Match> found;
    for (const DiContainer* c = this; c; c = withParents ? c->_parent : nullptr) {
        c->FindLocal(contract, id, found);
        if (!found.empty())
            return true;
    }
    return false;
}

// The innermost object this container is building, or null when the request comes from outside any
// construction.
const std::type_info* DiContainer::CurrentRequester() const {
    return _building.empty() ? nullptr : _building.back().type;
}

std::shared_ptr<void> DiContainer::ResolveErased(const std::type_info& contract, std::string_view id,
                                                 bool required) {
    // Every container answers for itself: objects get the container that builds them.
    if (contract == typeid(DiContainer) && id.empty())
        return std::shared_ptr<void>(std::shared_ptr<void>(), static_cast<void*>(this));

    std::vector<Match> found;
    // The nearest container with a match wins, so a binding in a child hides those of its parents,
    // and ambiguity is judged within that one container.
    DiContainer* owner = this;
    for (; owner; owner = owner->_parent) {
        owner->FindLocal(contract, id, found);
        if (!found.empty())
            break;
    }
    if (found.empty()) {
        if (!required)
            return nullptr;
        std::string msg = "Di: no binding for " + Describe(contract, id);
        if (const auto* requester = CurrentRequester())
            msg += ", needed by '" + TypeName(*requester) + "'";
        msg += ". Bind it in an installer of this scene or of the project, e.g. Container.Bind<" +
               TypeName(contract) + ">()";
        if (!id.empty())
            msg += ".WithId(\"" + std::string(id) + "\")";
        msg += "...; or take it as optional.";
        throw ResolveError(msg);
    }
    // Optional requests fail here too; being optional excuses a missing binding, not several.
    if (found.size() > 1)
        throw ResolveError("Di: " + std::to_string(found.size()) + " bindings for " + Describe(contract, id) +
                           " in one container, where one is needed. Give them ids, or use ResolveAll.");
    const Match& m = found.front();
    // The owner of the binding builds the object, so its dependencies are looked up from the owner
    // upwards. A parent's object therefore cannot receive a binding that exists only in the child.
    // The matches are copies, so bindings added during construction do not disturb `m`.
    std::shared_ptr<void> object = owner->Produce(*m.statement, contract, id);
    // Shares ownership of the whole object while pointing at its contract part, whose address can
    // differ under multiple inheritance.
    return std::shared_ptr<void>(object, m.statement->casters[m.slot](object.get()));
}

std::vector<std::shared_ptr<void>> DiContainer::ResolveAllErased(const std::type_info& contract,
                                                                 std::string_view id) {
    // Nothing is hidden here: this container's matches come first, then each parent's, in binding
    // order within each. Two statements sharing one single yield that object twice, and no match
    // gives an empty list.
    std::vector<std::shared_ptr<void>> out;
    for (DiContainer* c = this; c; c = c->_parent) {
        std::vector<Match> found;
        c->FindLocal(contract, id, found);
        for (const Match& m : found) {
            std::shared_ptr<void> object = c->Produce(*m.statement, contract, id);
            out.emplace_back(object, m.statement->casters[m.slot](object.get()));
        }
    }
    return out;
}

// ---------------------------------------------------------------------------
// Making objects
// ---------------------------------------------------------------------------

std::shared_ptr<void> DiContainer::Produce(Internal::Statement& st, const std::type_info& contract,
                                           std::string_view id) {
    // Serves both FromInstance objects and singles already built, so an OnMade hook does not run
    // for the former.
    if (st.instance)
        return st.instance;
    if (!st.make)
        throw ResolveError("Di: the binding of " + Describe(contract, st.id) + " has nothing to make: '" +
                           TypeName(*st.concrete) +
                           "' is abstract or has no Deps, Create or default constructor. Add To<Impl>(), "
                           "FromInstance(...) or FromFactory(...).");
    if (st.scope == Internal::Scope::Transient)
        return Build(st, &st, contract, id);

    // Singles of To<T>() share one instance per concrete type across statements.
    if (st.source == Internal::Source::New) {
        // After Bind<IFoo>().To<Foo>() and Bind<IBar>().To<Foo>(), the second request finds the
        // first one's Foo here. Nothing is built then, so the second statement's OnMade hook does
        // not run. Factory singles are not shared this way: each statement makes its own.
        auto it = _singles.find(std::type_index(*st.concrete));
        if (it != _singles.end())
            return st.instance = it->second;
        return Build(st, st.concrete, contract, id);
    }
    return Build(st, &st, contract, id);
}

std::shared_ptr<void> DiContainer::Build(Internal::Statement& st, const void* key,
                                         const std::type_info& contract, std::string_view id) {
    // A key already on the stack means the object is needed to make itself. If X needs A, A needs
    // B and B needs A, the stack is X, A, B and the message reads "A -> B -> A": frames before the
    // first match are left out.
    for (const Frame& f : _building) {
        if (f.key != key)
            continue;
        std::string chain;
        bool inCycle = false;
        for (const Frame& g : _building) {
            inCycle = inCycle || g.key == key;
            if (inCycle)
                chain += TypeName(*g.type) + " -> ";
        }
        chain += TypeName(*st.concrete);
        throw ResolveError(
            "Di: circular dependency: " + chain +
            ". Break the cycle: let one side resolve the other later (in Initialize), or take it "
            "through a factory.");
    }
    _building.push_back({key, st.concrete});
    std::shared_ptr<void> object;
    try {
        // The new frame is on top, so the requester is the one below it, or null for an outermost
        // build.
        InjectContext ctx(*this, contract, id,
                          _building.size() > 1 ? _building[_building.size() - 2].type : nullptr);
        object = st.make(ctx);
    } catch (...) {
        // Without this pop, a caller that catches the error and tries again would be told of a
        // false cycle.
        _building.pop_back();
        throw;
    }
    _building.pop_back();
    if (!object)
        throw ResolveError("Di: the factory for " + Describe(contract, st.id) + " returned null");

    // Transients are kept as well, so each one made lives at least until the container is
    // destroyed.
    _owned.push_back(object);
    if (st.scope == Internal::Scope::Single) {
        st.instance = object;
        if (st.source == Internal::Source::New)
            _singles[std::type_index(*st.concrete)] = object;
    }
    // Runs after the frame is popped and a single is stored, so the hook can resolve this binding
    // without a cycle error. If the hook throws, the single stays stored and later requests return
    // it without running the hook again.
    if (st.afterCreate)
        st.afterCreate(object.get(), *this);
    return object;
}

// ---------------------------------------------------------------------------
// Roles
// ---------------------------------------------------------------------------

void DiContainer::BuildRoots() {
    // Index loop: a root's construction may add bindings.
    for (std::size_t i = 0; i < _statements.size(); ++i) {
        Internal::Statement& st = *_statements[i];
        // Lets BuildRoots be called again after more bindings are added: statements already
        // handled are not made or listed a second time.
        if (st.rootsBuilt)
            continue;
        bool hasRole = false;
        for (auto* c : st.contracts)
            hasRole = hasRole || IsRole(*c);
        if (!hasRole && !st.nonLazy)
            continue;
        // One object per statement, even for a transient binding with several roles (the
        // owned list keeps it alive).
        std::shared_ptr<void> object = Produce(st, *st.contracts.front(), st.id);
        // Set only after Produce succeeds, so a statement whose construction threw is tried again
        // by the next call.
        st.rootsBuilt = true;
        // Lists fill in binding order, which is therefore the order of Initialize, ticks and
        // Dispose. Contracts that are not roles add nothing.
        for (std::size_t k = 0; k < st.contracts.size(); ++k) {
            const std::type_info& c = *st.contracts[k];
            void* p = st.casters[k](object.get());
            if (c == typeid(IInitializable))
                AddOnce(_initializables, p);
            else if (c == typeid(ITickable))
                AddOnce(_tickables, p);
            else if (c == typeid(IFixedTickable))
                AddOnce(_fixedTickables, p);
            else if (c == typeid(ILateTickable))
                AddOnce(_lateTickables, p);
            else if (c == typeid(IDisposable))
                AddOnce(_disposables, p);
        }
    }
}

void DiContainer::Initialize() {
    while (_initialized < _initializables.size() && !_disposed) {
        // The counter moves before the call, so an object that throws, or calls back into this
        // method, is not initialized twice. Objects listed meanwhile are picked up by the same
        // loop.
        IInitializable* next = _initializables[_initialized++];
        next->Initialize();
    }
}

void DiContainer::Tick() {
    // Goes by index because a Tick may lead to new entries and move the vector's storage; the
    // _disposed test ends the pass if an object disposes the container.
    for (std::size_t i = 0; i < _tickables.size() && !_disposed; ++i)
        _tickables[i]->Tick();
}

void DiContainer::FixedTick() {
    for (std::size_t i = 0; i < _fixedTickables.size() && !_disposed; ++i)
        _fixedTickables[i]->FixedTick();
}

void DiContainer::LateTick() {
    for (std::size_t i = 0; i < _lateTickables.size() && !_disposed; ++i)
        _lateTickables[i]->LateTick();
}

void DiContainer::Dispose() {
    if (_disposed)
        return;
    // Set before the loop, so a Dispose call coming back from one of the objects returns at once
    // and running tick loops stop.
    _disposed = true;
    std::exception_ptr first;
    for (std::size_t i = 0; i < _disposables.size(); ++i) {
        // A std::exception from one object does not keep the others from being disposed; each is
        // logged, and the first is rethrown after the loop.
        try {
            _disposables[i]->Dispose();
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
            if (!first)
                first = std::current_exception();
        }
    }
    if (first)
        std::rethrow_exception(first);
}

// ---------------------------------------------------------------------------
// Scene objects
// ---------------------------------------------------------------------------

bool DiContainer::IsInjected(const Engine::Component& component) const {
    return _injected.count(component.GetInstanceID()) > 0;
}

void DiContainer::Inject(Engine::Component& component) {
    // Marked before the call, so a nested request for the same component returns at once. A
    // component whose Inject throws stays marked and is not tried again.
    if (!_injected.insert(component.GetInstanceID()).second)
        return;
    component.Inject(*this);
}

void DiContainer::InjectTree(Engine::GameObject& object) {
    if (object.IsDestroyPending())
        return;
    // Index loop: an Inject may add components (they are injected too) or instantiate
    // children (injected as they are made, then skipped here).
    for (std::size_t i = 0; i < object.Components().size(); ++i) {
        Engine::Component& c = *object.Components()[i];
        if (!c.IsDestroyPending())
            Inject(c);
    }
    // Taken after the components have been injected, so children they created are included. The
    // walk uses this copy, since injecting a child may change the list.
    std::vector<Engine::Transform*> children = object.transform().Children();
    for (Engine::Transform* child : children)
        InjectTree(child->gameObject());
}

void DiContainer::InjectGameObject(Engine::GameObject& object) {
    InjectTree(object);
}

void DiContainer::InjectScene(Engine::Scene& scene) {
    std::vector<Engine::GameObject*> roots = scene.RootObjects();
    for (Engine::GameObject* root : roots)
        InjectTree(*root);
}

Engine::GameObject& DiContainer::Instantiate(const ObjectMaker& make, Engine::Transform* parent) {
    if (!_scene)
        throw ResolveError(
            "Di: Instantiate needs the container's scene; call SetScene first (scene contexts do)");
    Engine::Scene& scene = *_scene;
    // Releases the hold on every way out, including an exception from `make`. The release comes
    // after injection, or after a failed object has been passed to Destroy.
    struct Hold {
        Engine::Scene& s;
        explicit Hold(Engine::Scene& scene) : s(scene) { s.HoldAwake(); }
        ~Hold() { s.ReleaseAwake(); }
    } hold(scene);
    Engine::GameObject& object = make(scene, parent);
    try {
        InjectTree(object);
    } catch (...) {
        // A partly injected object is not left in the scene; the caller gets the original error.
        scene.Destroy(object);
        throw;
    }
    return object;
}

Engine::GameObject& DiContainer::Instantiate(const Engine::Prefab& prefab, Engine::Transform* parent) {
    return Instantiate(
        [&](Engine::Scene& scene, Engine::Transform* p) -> Engine::GameObject& {
            return prefab.Instantiate(scene, p);
        },
        parent);
}

} // namespace Di
