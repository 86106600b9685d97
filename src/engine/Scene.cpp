#include "engine/Scene.h"

#include "engine/Log.h"

#include <atomic>
#include <algorithm>
#include <exception>

namespace Engine {
namespace {

// A hook that throws must not take the frame down with it: it is logged (tests
// capture the log) and the next component runs.
template <class Fn> void Guarded(Fn&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Exception(e);
    }
}

void ForEachInTree(GameObject& go, const std::function<void(GameObject&)>& fn) {
    fn(go);
    // Children may be re-parented by a callback: iterate a copy.
    auto children = go.transform().Children();
    for (Transform* child : children)
        ForEachInTree(child->gameObject(), fn);
}

} // namespace

Scene::Scene(std::string name, int buildIndex) : _name(std::move(name)), _buildIndex(buildIndex) {
    static std::atomic<std::uint64_t> made{0};
    _serial = ++made;
}

Scene::~Scene() {
    // Objects go before the features (physics, rendering) they may still talk to.
    _inDestroy = true;
    auto roots = _roots;
    for (GameObject* root : roots)
        ForEachInTree(*root, [&](GameObject& go) { MarkDestroyed(go); });
    for (GameObject* root : roots)
        DestroyNow(*root);
    _routines.clear();
    _objects.clear();
    _components.clear();
    _features.clear();
}

GameObject& Scene::CreateGameObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<GameObject>(new GameObject(this, std::move(name)));
    GameObject& go = *owned;
    _objects.push_back(std::move(owned));
    Changed();
    if (parent) {
        if (&parent->gameObject().scene() != this)
            throw std::logic_error("Scene '" + _name + "': parent '" + parent->gameObject().Name() +
                                   "' belongs to another scene");
        go._transform._parent = parent;
        parent->_children.push_back(&go._transform);
        go._activeInHierarchy = parent->gameObject()._activeInHierarchy;
        ++Transform::s_hierarchyVersion;
    } else {
        _roots.push_back(&go);
    }
    return go;
}

// Room for every object of the scene to move in one step, made as moves are handed over
// (in the first steps, or after objects were added) rather than by the first busy frame.
void Scene::MakeRoomForMoves() {
    _movedWatched.reserve(std::max(_objects.size(), 2 * _movedWatched.capacity()));
}

void Scene::AddRoot(GameObject& go) {
    Changed();
    _roots.push_back(&go);
}

void Scene::RemoveRoot(GameObject& go) {
    Changed();
    _roots.erase(std::remove(_roots.begin(), _roots.end(), &go), _roots.end());
}

GameObject* Scene::Find(const std::string& name) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& go) {
        if (!found && go.Name() == name && !go.IsDestroyPending())
            found = &go;
    });
    return found;
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive) const {
    std::function<void(GameObject&)> visit = [&](GameObject& go) {
        if (!includeInactive && !go.ActiveSelf())
            return;
        fn(go);
        for (Transform* child : go.transform().Children())
            visit(child->gameObject());
    };
    auto roots = _roots;
    for (GameObject* root : roots)
        visit(*root);
}

// ---------------------------------------------------------------------------
// Lifecycle
// ---------------------------------------------------------------------------

void Scene::OnComponentAdded(Component& c) {
    Changed();
    c._order = _nextOrder++;
    _components.push_back(&c);
    _unstarted.push_back(&c);
    StartDue();
    _updaters.push_back(&c);
    _lateUpdaters.push_back(&c);
    if (_awakeHolds > 0)
        _pendingAwake.push_back(&c);
    else if (c.gameObject().ActiveInHierarchy())
        Wake(c);
}

void Scene::Wake(Component& c) {
    if (c.IsDestroyPending())
        return;
    if (!c._awoken) {
        c._awoken = true;
        StartDue();
        Guarded([&] { c.Awake(); });
    }
    // Awake may have deactivated the object or disabled the component.
    if (c._enabled && !c._enableCalled && c.gameObject().ActiveInHierarchy() && !c.IsDestroyPending()) {
        c._enableCalled = true;
        Guarded([&] { c.OnEnable(); });
    }
}

void Scene::ReleaseAwake() {
    if (_awakeHolds == 0)
        return;
    if (--_awakeHolds > 0)
        return;
    auto pending = std::move(_pendingAwake);
    _pendingAwake.clear();
    for (Component* c : pending)
        if (!c->IsDestroyPending() && c->gameObject().ActiveInHierarchy())
            Wake(*c);
}

void Scene::ActivationChanged(GameObject& root, bool wasActive) {
    bool now = root.ActiveInHierarchy();
    if (now == wasActive)
        return;
    SetActiveRecursive(root, now);
}

void Scene::SetActiveRecursive(GameObject& go, bool active) {
    if (go.IsDestroyPending())
        return;
    ApplyActive(go, active);
}

void Scene::ApplyActive(GameObject& go, bool active) {
    for (auto& f : _features)
        f.second->OnObjectActiveChanged(go, active);
    // Components added by a hook are handled by OnComponentAdded: iterate the ones there now.
    std::size_t n = go._components.size();
    for (std::size_t i = 0; i < n; ++i) {
        Component& c = *go._components[i];
        if (c.IsDestroyPending())
            continue;
        if (active) {
            if (c._awoken || _awakeHolds == 0)
                Wake(c);
        } else {
            StopRoutines(c);
            if (c._enableCalled) {
                c._enableCalled = false;
                Guarded([&] { c.OnDisable(); });
            }
        }
        // A hook may flip the object back; the nested call has then done the work.
        if (go.ActiveInHierarchy() != active)
            return;
    }
    // A hook may re-parent children: go by the ones there now, kept on a stack of the
    // scene's (nested calls stack theirs above and take them off again) rather than a copy.
    const std::size_t from = _activeChildren.size();
    const auto& children = go.transform().Children();
    _activeChildren.insert(_activeChildren.end(), children.begin(), children.end());
    const std::size_t to = _activeChildren.size();
    for (std::size_t i = from; i < to; ++i) {
        GameObject& c = _activeChildren[i]->gameObject();
        // An inactive child's subtree was inactive before and stays so.
        if (c.ActiveSelf() && !c.IsDestroyPending())
            ApplyActive(c, active);
    }
    _activeChildren.resize(from);
}

void Scene::StartPending() {
    if (!_startDue)
        return;
    // A change made by a Start below (another component enabled, an object activated)
    // sets it again, so whatever this pass has already gone by gets the next one.
    _startDue = false;
    // Components added by a Start are started in the same pass (they join the end of the
    // list); the ones that cannot start yet (asleep, inactive, disabled) stay in it.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < _unstarted.size(); ++i) {
        Component* c = _unstarted[i];
        if (c->_started || c->IsDestroyPending())
            continue;
        if (!c->_awoken || !c->_enabled || !c->_gameObject->_activeInHierarchy) {
            _unstarted[kept++] = c;
            continue;
        }
        c->_started = true;
        Guarded([&] { c->Start(); });
        Rejoin(*c); // left its lists, not being started, if a frame went by
    }
    _unstarted.resize(kept);
}

// Back in its place by creation order, once it can run (see Runs) and has something to
// do. During a pass over its list it counts as one of the components the pass began
// with: it runs this frame if its place is still ahead.
void Scene::Rejoin(Component& c) {
    if (!c._started || !c._enabled || !c._gameObject->_activeInHierarchy || c.IsDestroyPending())
        return;
    if (c._hasUpdate && !c._inUpdates) {
        c._inUpdates = true;
        Insert(_updaters, c);
    }
    if (c._hasLateUpdate && !c._inLateUpdates) {
        c._inLateUpdates = true;
        Insert(_lateUpdaters, c);
    }
}

void Scene::Insert(std::vector<Component*>& list, Component& c) {
    auto at = std::lower_bound(list.begin(), list.end(), c._order,
                               [](const Component* x, std::uint64_t order) { return x->_order < order; });
    auto place = static_cast<std::size_t>(at - list.begin());
    list.insert(at, &c);
    if (_passList == &list) {
        ++_passEnd;
        if (place <= _passAt)
            ++_passAt;
    }
}

// Components added during a pass wait for the next one. The pass keeps its place in
// members because a component coming back (Rejoin) moves it. One that cannot run (not
// started, disabled, on an inactive object) or has nothing to do leaves its list at the
// end of the frame: a level keeps most of its components on hidden menus and panels.
void Scene::RunPass(std::vector<Component*>& list, bool late) {
    _passList = &list;
    _passEnd = list.size();
    for (_passAt = 0; _passAt < _passEnd; ++_passAt) {
        Component* c = list[_passAt];
        if (!Runs(*c)) {
            _passesStale = true;
            continue;
        }
        if (late) {
            if (!c->_hasLateUpdate)
                continue;
            Guarded([c] { c->LateUpdate(); });
            if (!c->_hasLateUpdate)
                _passesStale = true;
        } else {
            if (!c->_hasUpdate)
                continue;
            Guarded([c] { c->Update(); });
            if (!c->_hasUpdate)
                _passesStale = true;
        }
    }
    _passList = nullptr;
}

void Scene::Update() {
    RunPass(_updaters, false);
}

void Scene::LateUpdate() {
    RunPass(_lateUpdaters, true);
}

// ---------------------------------------------------------------------------
// Routines
// ---------------------------------------------------------------------------

int Scene::StartRoutine(Component& owner, Routine routine) {
    if (owner.IsDestroyPending() || !owner.gameObject().ActiveInHierarchy()) {
        Log::Warning("Routine not started: object '" + owner.gameObject().Name() + "' is inactive");
        return 0;
    }
    int id = _nextRoutineId++;
    _routines.push_back({id, &owner, std::move(routine)});
    return id;
}

void Scene::StopRoutine(int id) {
    for (auto& slot : _routines)
        if (slot.id == id)
            slot.id = 0;
}

void Scene::StopRoutines(const Component& owner) {
    for (auto& slot : _routines)
        if (slot.owner == &owner)
            slot.id = 0;
}

void Scene::RunRoutines(float scaledDt, float unscaledDt) {
    if (_routines.empty())
        return; // most frames of most scenes: not even a sweep of the empty list
    std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        RoutineSlot& slot = _routines[i];
        if (slot.id == 0)
            continue;
        try {
            if (!slot.routine.Step(scaledDt, unscaledDt))
                slot.id = 0;
        } catch (const std::exception& e) {
            Log::Exception(e);
            slot.id = 0;
        }
    }
    // Finished ones are removed only here, never while a routine runs.
    std::erase_if(_routines, [](const RoutineSlot& s) { return s.id == 0; });
}

// ---------------------------------------------------------------------------
// Destruction
// ---------------------------------------------------------------------------

void Scene::MarkDestroyed(GameObject& go) {
    go._destroyPending = true;
    ++_destroyMarks;
    Changed();
    for (auto& c : go._components)
        c->_destroyPending = true;
}

void Scene::Destroy(GameObject& object) {
    if (object.IsDestroyPending())
        return;
    ForEachInTree(object, [&](GameObject& go) { MarkDestroyed(go); });
    _destroyQueue.push_back(&object);
}

void Scene::Destroy(Component& component) {
    if (component.IsDestroyPending())
        return;
    component._destroyPending = true;
    ++_destroyMarks;
    Changed();
    _componentDestroyQueue.push_back(&component);
}

void Scene::DestroyImmediate(GameObject& object) {
    ForEachInTree(object, [&](GameObject& go) { MarkDestroyed(go); });
    _destroyQueue.push_back(&object);
    EndFrame();
}

void Scene::DestroyNow(GameObject& go) {
    if (go._tornDown)
        return; // queued on its own and with an ancestor
    // Features first (a touching collider reports its end), then the hooks, children first.
    ForEachInTree(go, [&](GameObject& o) {
        for (auto& f : _features)
            f.second->OnObjectDestroyed(o);
    });
    std::function<void(GameObject&)> hooks = [&](GameObject& o) {
        o._tornDown = true;
        for (Transform* child : o.transform().Children())
            hooks(child->gameObject());
        for (auto& c : o._components) {
            StopRoutines(*c);
            if (c->_enableCalled) {
                c->_enableCalled = false;
                Guarded([&] { c->OnDisable(); });
            }
            if (c->_awoken)
                Guarded([&] { c->OnDestroy(); });
        }
    };
    hooks(go);
    if (Transform* parent = go._transform._parent) {
        auto& sib = parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), &go._transform), sib.end());
        go._transform.CarryWatchers(parent, nullptr);
        go._transform._parent = nullptr;
        ++Transform::s_hierarchyVersion;
        Changed();
        go.RefreshActiveInHierarchy();
    } else {
        RemoveRoot(go);
    }
}

void Scene::ForgetComponents(const std::vector<Component*>& gone) {
    for (auto* list : {&_components, &_pendingAwake, &_unstarted, &_updaters, &_lateUpdaters})
        std::erase_if(*list,
                      [&](Component* c) { return std::find(gone.begin(), gone.end(), c) != gone.end(); });
}

void Scene::EndFrame() {
    if (_passesStale) {
        _passesStale = false;
        // What leaves here comes back through Rejoin (started, enabled, activated, SetUpdating).
        std::erase_if(_updaters, [this](Component* c) {
            if (c->_hasUpdate && Runs(*c))
                return false;
            c->_inUpdates = false;
            return true;
        });
        std::erase_if(_lateUpdaters, [this](Component* c) {
            if (c->_hasLateUpdate && Runs(*c))
                return false;
            c->_inLateUpdates = false;
            return true;
        });
    }
    if (_componentDestroyQueue.empty() && _destroyQueue.empty())
        return;
    while (!_componentDestroyQueue.empty()) {
        auto queue = std::move(_componentDestroyQueue);
        _componentDestroyQueue.clear();
        for (Component* c : queue) {
            StopRoutines(*c);
            if (c->_enableCalled) {
                c->_enableCalled = false;
                Guarded([&] { c->OnDisable(); });
            }
            if (c->_awoken)
                Guarded([&] { c->OnDestroy(); });
        }
        // The object itself may be going too; then it frees the component.
        std::erase_if(queue, [](Component* c) { return c->gameObject().IsDestroyPending(); });
        ForgetComponents(queue);
        for (Component* c : queue)
            std::erase_if(c->gameObject()._components,
                          [&](const std::unique_ptr<Component>& p) { return p.get() == c; });
    }
    // OnDestroy may destroy more objects: repeat until nothing is queued.
    while (!_destroyQueue.empty()) {
        auto queue = std::move(_destroyQueue);
        _destroyQueue.clear();
        for (GameObject* go : queue)
            DestroyNow(*go);
    }
    std::erase_if(_components, [](Component* c) { return c->gameObject().IsDestroyPending(); });
    for (auto* list : {&_pendingAwake, &_unstarted, &_updaters, &_lateUpdaters})
        std::erase_if(*list, [](Component* c) { return c->IsDestroyPending(); });
    std::erase_if(_routines, [](const RoutineSlot& s) { return s.id == 0; });
    std::erase_if(_objects, [](const std::unique_ptr<GameObject>& o) { return o->IsDestroyPending(); });
}

} // namespace Engine
