#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;
class Transform;

/// A link in a transform's list of watchers (see Transform::AddWatcher): kept inside
/// the watcher, so listing costs no heap call.
struct TransformWatcher {
    std::uint32_t kind = 0;  ///< the owner's tag for what it is
    std::uint32_t place = 0; ///< the owner's index for it
    TransformWatcher* next = nullptr;
};

/// What happened to a watched transform since it was last handed over.
enum WatchedChange : std::uint8_t {
    kWatchedMoved = 1,    ///< its own values or its parent changed (Version bumped)
    kWatchedReshaped = 2, ///< its scale, parent or layer changed: shapes below may differ
};

/// Position (world units), rotation about z (degrees, counter-clockwise) and scale
/// of a game object, relative to its parent. World values are computed through
/// the parent chain on each read.
class Transform {
public:
    GameObject& gameObject() const { return *_owner; }

    Vector2 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector2 p) {
        _localPosition = p;
        Touch();
    }
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees) {
        _localRotation = degrees;
        Touch();
    }
    Vector2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector2 s);

    // World values are read and set all through a frame: a root's are its own, at hand.
    // Under a plain parent (unturned, unit scale) the chain's arithmetic comes down to one add or
    // subtract: the same values, without the out-of-line walk.
    Vector2 Position() const {
        if (!_parent)
            return _localPosition;
        if (_parent->IsPlain())
            return _parent->_parent
                       ? _parent->_parent->TransformPoint(_localPosition + _parent->_localPosition)
                       : _localPosition + _parent->_localPosition;
        return _parent->TransformPoint(_localPosition);
    }
    void SetPosition(Vector2 world) {
        if (!_parent)
            SetLocalPosition(world);
        else if (_parent->IsPlain() && !_parent->_parent)
            SetLocalPosition(world - _parent->_localPosition);
        else
            SetLocalPosition(_parent->InverseTransformPoint(world));
    }
    float Rotation() const { return _parent ? _parent->Rotation() + _localRotation : _localRotation; }
    void SetRotation(float worldDegrees) {
        SetLocalRotation(_parent ? worldDegrees - _parent->Rotation() : worldDegrees);
    }
    /// World scale, ignoring rotation skew.
    Vector2 LossyScale() const;

    Vector2 TransformPoint(Vector2 local) const;
    Vector2 InverseTransformPoint(Vector2 world) const;
    /// Direction of the local x axis in world space.
    Vector2 Right() const;

    Transform* Parent() const { return _parent; }
    /// Re-parents; with worldPositionStays the world pose is kept (local values change).
    /// A null parent makes the object a root of its scene. Cycles are refused (the call
    /// throws std::logic_error).
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& GetChild(int index) const { return *_children.at(static_cast<std::size_t>(index)); }
    const std::vector<Transform*>& Children() const { return _children; }
    /// Room for `extra` more children than it has now (something that will carry objects).
    void ReserveChildren(std::size_t extra) { _children.reserve(_children.size() + extra); }
    int SiblingIndex() const;
    /// Moves it after its siblings (drawn over them; laid out last).
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    /// Bumped whenever this transform's own local values or its parent change; the
    /// physics fingerprints it with its ancestors' to tell how a collider moved.
    std::uint64_t Version() const { return _version; }
    /// Bumped whenever any transform of any scene changes parent: until it moves, every
    /// object has the ancestors it had (the physics then need not look for bodies again).
    static std::uint64_t HierarchyVersion() { return s_hierarchyVersion; }

    /// Watchers are things that must hear when this transform or an ancestor moves (the
    /// physics registers its colliders and bodies). A move, a re-parenting or a layer
    /// change of a transform with watchers on it or below queues it once in its scene
    /// (Scene::TakeMovedTransforms), so the physics visits what moved, not everything.
    void AddWatcher(TransformWatcher& w);
    void RemoveWatcher(TransformWatcher& w);
    const TransformWatcher* FirstWatcher() const { return _firstWatcher; }
    int WatchersHere() const { return static_cast<int>(_watchersHere); }
    int WatchersBelow() const { return static_cast<int>(_watchersBelow); }
    /// Sets the world pose the simulation gave this transform's body without queueing the
    /// transform itself (its body already stands there); watched children are queued, as
    /// they moved with it. `turn` false leaves the rotation alone.
    void PlaceFromSimulation(Vector2 world, bool turn, float worldDegrees);
    /// Queues it without a move of its own (its layer changed).
    void QueueWatched() {
        if (_watchersBelow)
            Queue(kWatchedReshaped);
    }

private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject* owner) : _owner(owner) {}
    bool IsPlain() const { return _localRotation == 0 && _localScale.x == 1 && _localScale.y == 1; }
    void Touch(std::uint8_t changes = kWatchedMoved) {
        ++_version;
        if (_watchersBelow)
            Queue(changes);
    }
    void Queue(std::uint8_t changes);
    void CountWatchers(int delta);
    /// Moves this subtree's watcher count from the old ancestors to the new ones.
    void CarryWatchers(Transform* from, Transform* to);

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector2 _localPosition{};
    float _localRotation = 0;
    Vector2 _localScale{1, 1};
    std::uint64_t _version = 0;
    TransformWatcher* _firstWatcher = nullptr;
    std::uint32_t _watchersHere = 0;
    std::uint32_t _watchersBelow = 0; ///< here and in every descendant
    std::uint8_t _queued = 0;         ///< WatchedChange bits while in its scene's list of moved transforms
    static std::uint64_t s_hierarchyVersion;
};

} // namespace Engine
