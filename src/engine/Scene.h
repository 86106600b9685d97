#pragma once

#include "engine/GameObject.h"
#include "engine/Routine.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <deque>
#include <unordered_map>
#include <vector>

namespace Engine {

/// Per-scene engine state that lives and dies with the scene (the physics world,
/// the render lists, ...). Made on first request by Scene::GetFeature<T>().
class SceneFeature {
public:
    virtual ~SceneFeature() = default;
    /// Called for each object about to be destroyed (before its components' OnDestroy).
    virtual void OnObjectDestroyed(GameObject&) {}
    /// Called when an object's active-in-hierarchy state changes.
    virtual void OnObjectActiveChanged(GameObject&, bool /*activeInHierarchy*/) {}
};

/// Owns a tree of game objects and drives their lifecycle. The frame loop calls, in
/// order: StartPending, Update, RunRoutines, LateUpdate, EndFrame.
/// @warning Destroy is deferred to EndFrame so nothing changes under a loop iterating
/// the scene; objects created during a frame take part from the next phase on.
class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return _name; }
    int BuildIndex() const { return _buildIndex; }
    /// Unique to this scene for the whole run: a scene made later may reuse a freed one's
    /// address, never its serial.
    std::uint64_t Serial() const { return _serial; }

    GameObject& CreateGameObject(std::string name = "GameObject", Transform* parent = nullptr);
    /// Marks the object, its children and their components for destruction at the end
    /// of the frame; it is deactivated-for-contacts at once. Safe to call twice.
    void Destroy(GameObject& object);
    void Destroy(Component& component);
    /// Destroys at once (scene teardown, tests). Not during a frame.
    void DestroyImmediate(GameObject& object);
    /// Counts the objects and components marked for destruction so far: a pass over
    /// many objects that only cares about dying ones can skip a frame where it has not moved.
    std::uint64_t DestroyMarks() const { return _destroyMarks; }
    /// Changes whenever the scene's make-up does: components added or marked for
    /// destruction, objects created, (de)activated, re-parented or re-ordered. What a pass
    /// worked out from the tree holds until it moves.
    std::uint64_t Makeup() const { return _makeup; }

    /// Root objects in creation (sibling) order.
    const std::vector<GameObject*>& RootObjects() const { return _roots; }
    GameObject* Find(const std::string& name) const;
    /// Depth-first over roots in order.
    void ForEachObject(const std::function<void(GameObject&)>& fn, bool includeInactive = true) const;
    /// The first component of type T depth-first over roots in order (see FindObjectsOfType).
    template <class T> T* FindObjectOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = Found<T>(includeInactive);
        return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    /// Every component of type T, depth-first over roots in order, each object's in its
    /// order. The answer is kept until the scene's make-up changes, so asking every frame
    /// costs a copy, not a search.
    template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        const std::vector<void*>& found = Found<T>(includeInactive);
        std::vector<T*> out;
        out.reserve(found.size());
        for (void* t : found)
            out.push_back(static_cast<T*>(t));
        return out;
    }

    /// While held (counted), components added to this scene are not awoken; Release
    /// awakes the held ones in creation order. Scene loading and container
    /// instantiation hold wake-ups so injection runs before Awake.
    void HoldAwake() { ++_awakeHolds; }
    void ReleaseAwake();
    bool AwakeHeld() const { return _awakeHolds > 0; }

    /// Components created while awake was held that have not been awoken, in order.
    const std::vector<Component*>& PendingAwake() const { return _pendingAwake; }

    // Frame phases, in this order.
    void StartPending();
    void Update();
    void RunRoutines(float scaledDt, float unscaledDt);
    void LateUpdate();
    /// Destroys what was marked during the frame.
    void EndFrame();

    template <class T> T& GetFeature() {
        const std::type_index key(typeid(T));
        if (auto it = _features.find(key); it != _features.end())
            return static_cast<T&>(*it->second);
        // Made before it gets a slot: a constructor that throws (bad settings) leaves
        // no empty slot for teardown to call into.
        auto made = std::make_unique<T>(*this);
        T& feature = *made;
        _features.emplace(key, std::move(made));
        return feature;
    }
    template <class T> T* FindFeature() const {
        auto it = _features.find(std::type_index(typeid(T)));
        return it == _features.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    /// Routines (used by Component::StartRoutine).
    int StartRoutine(Component& owner, Routine routine);
    void StopRoutine(int id);
    void StopRoutines(const Component& owner);

    /// Hands over the transforms with watchers that moved since the last call (see
    /// Transform::AddWatcher), each once with what changed (WatchedChange bits), as
    /// fn(const Transform&, changes), and starts a new list. The list keeps its storage, so
    /// a steady frame allocates nothing; fn must not move watched transforms.
    template <class Fn> void TakeMovedTransforms(Fn&& fn) {
        for (Transform* t : _movedWatched) {
            const std::uint8_t changes = t->_queued;
            t->_queued = 0;
            fn(static_cast<const Transform&>(*t), changes);
        }
        _movedWatched.clear();
        if (_movedWatched.capacity() < _objects.size())
            MakeRoomForMoves();
    }

    /// Every component of the scene in creation order (destroyed ones are removed at EndFrame).
    const std::vector<Component*>& AllComponents() const { return _components; }
    std::size_t ObjectCount() const { return _objects.size(); }

private:
    // Searches by type, remembered until the make-up changes: components added or marked
    // for destruction, objects created, (de)activated, re-parented or re-ordered.
    struct FoundEntry {
        std::uint64_t makeup = ~0ull;
        std::vector<void*> items;
    };
    template <class T> const std::vector<void*>& Found(bool includeInactive) const {
        static const char type = 0; // one address per T
        FoundEntry& e = _found[{&type, includeInactive}];
        if (e.makeup != _makeup) {
            e.items.clear();
            for (GameObject* root : _roots)
                for (T* t : root->GetComponentsInChildren<T>(includeInactive))
                    e.items.push_back(static_cast<void*>(t));
            e.makeup = _makeup;
        }
        return e.items;
    }
    void Changed() { ++_makeup; }
    /// Something may have become able to start (a component added, awoken or enabled, an
    /// object come active): the next StartPending walks its list again.
    void StartDue() { _startDue = true; }

    friend class GameObject;
    friend class Transform;
    friend class Component;
    void OnComponentAdded(Component& c);
    void ForgetComponents(const std::vector<Component*>& gone);
    void Rejoin(Component& c);
    void Insert(std::vector<Component*>& list, Component& c);
    void RunPass(std::vector<Component*>& list, bool late);
    bool Runs(const Component& c) const {
        return c._started && !c.IsDestroyPending() && c._enabled && c._gameObject->_activeInHierarchy;
    }
    void Wake(Component& c);
    void ActivationChanged(GameObject& root, bool wasActive);
    void SetActiveRecursive(GameObject& go, bool active);
    void ApplyActive(GameObject& go, bool active);
    void MarkDestroyed(GameObject& go);
    void DestroyNow(GameObject& go);
    void RemoveRoot(GameObject& go);
    void AddRoot(GameObject& go);
    void MakeRoomForMoves();

    struct RoutineSlot {
        int id;
        Component* owner;
        Routine routine;
    };

    std::string _name;
    int _buildIndex;
    std::vector<std::unique_ptr<GameObject>> _objects;
    std::vector<GameObject*> _roots;
    std::vector<Component*> _components;
    std::vector<Component*> _pendingAwake;
    // The per-frame passes visit only these, each in creation order: components not yet
    // started, and those whose Update / LateUpdate may do something and can run (a type
    // that keeps the empty default leaves its list after its first call; one that is not
    // started, disabled or on an inactive object leaves at the end of the frame and comes
    // back through Rejoin).
    std::vector<Component*> _unstarted;
    std::vector<Component*> _updaters;
    std::vector<Component*> _lateUpdaters;
    bool _passesStale = false; ///< some component left an update list (swept at EndFrame)
    // Nothing in _unstarted can start until one of its conditions changes (see StartDue):
    // most of it sits on inactive menus and panels, so most frames skip the walk.
    bool _startDue = false;
    // The pass running over a list, so a component rejoining it keeps its turn.
    std::vector<Component*>* _passList = nullptr;
    std::size_t _passAt = 0, _passEnd = 0;
    std::uint64_t _nextOrder = 0;
    std::uint64_t _destroyMarks = 0;
    std::uint64_t _makeup = 0;
    std::uint64_t _serial;
    mutable std::map<std::pair<const void*, bool>, FoundEntry> _found;
    std::vector<Transform*> _movedWatched;   ///< see TakeMovedTransforms
    std::vector<Transform*> _activeChildren; ///< children being (de)activated, see ApplyActive
    std::vector<GameObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::deque<RoutineSlot> _routines;
    std::unordered_map<std::type_index, std::unique_ptr<SceneFeature>> _features;
    int _awakeHolds = 0;
    int _nextRoutineId = 1;
    bool _inDestroy = false;
};

} // namespace Engine
