/*
 * Keeps each object's position, rotation and scale relative to its parent, and works out world
 * values by walking the parent chain. Moves are reported through the scene's moved list, and
 * watcher counts kept on every ancestor let subtrees without watchers be passed over. Changes to
 * parent or sibling order also update the scene's lists and its make-up counter.
 */
#include "engine/Transform.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {

std::uint64_t Transform::s_hierarchyVersion = 0;

namespace {
// Turns (1, 0) by 90 degrees into (0, 1). Zero skips the trigonometry and returns the vector
// exactly.
Vector2 Rotate(Vector2 v, float degrees) {
    if (degrees == 0)
        return v;
    float r = degrees * Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void Transform::SetLocalScale(Vector2 s) {
    _localScale = s;
    Touch(kWatchedMoved | kWatchedReshaped);
}

// A non-zero _queued means the transform is already listed, so later changes only add bits.
// TakeMovedTransforms clears it when handing the entry over.
void Transform::Queue(std::uint8_t changes) {
    if (!_queued)
        _owner->scene()._movedWatched.push_back(this);
    _queued |= changes;
}

// The list runs through the watcher's own next field, so a watcher can be in one list at a time
// and must stay alive until removed.
void Transform::AddWatcher(TransformWatcher& w) {
    // Room in the scene's moved list is made once a step (Scene::TakeMovedTransforms).
    w.next = _firstWatcher;
    _firstWatcher = &w;
    CountWatchers(1);
}

void Transform::RemoveWatcher(TransformWatcher& w) {
    // Walks the links rather than the watchers, so the head needs no special case. A watcher not
    // in this list changes no counts.
    for (TransformWatcher** at = &_firstWatcher; *at; at = &(*at)->next)
        if (*at == &w) {
            *at = w.next;
            w.next = nullptr;
            CountWatchers(-1);
            return;
        }
}

// _watchersBelow includes the transform's own watchers: one added to a grandchild raises it on
// three transforms, but _watchersHere on just one.
void Transform::CountWatchers(int delta) {
    _watchersHere = static_cast<std::uint32_t>(static_cast<int>(_watchersHere) + delta);
    for (Transform* t = this; t; t = t->_parent)
        t->_watchersBelow = static_cast<std::uint32_t>(static_cast<int>(t->_watchersBelow) + delta);
}

// Moves this subtree's count from the old ancestors to the new. Ancestors common to both chains
// lose it and regain it. The new chain must not contain this transform, or its own count would
// change midway.
void Transform::CarryWatchers(Transform* from, Transform* to) {
    if (!_watchersBelow)
        return;
    for (Transform* t = from; t; t = t->_parent)
        t->_watchersBelow -= _watchersBelow;
    for (Transform* t = to; t; t = t->_parent)
        t->_watchersBelow += _watchersBelow;
}

// Stores a world pose as local values: 90 degrees under a parent at 30 becomes 60. This transform
// is not queued itself.
void Transform::PlaceFromSimulation(Vector2 world, bool turn, float worldDegrees) {
    _localPosition = _parent ? _parent->InverseTransformPoint(world) : world;
    if (turn)
        _localRotation = _parent ? worldDegrees - _parent->Rotation() : worldDegrees;
    ++_version;
    // The counts differ only when some descendant is watched, so otherwise the children need no
    // visit.
    if (_watchersBelow > _watchersHere)
        for (Transform* child : _children)
            if (child->_watchersBelow)
                child->Queue(kWatchedMoved);
}

// Scale, then rotation, then position, at each level up. With scale 2, rotation 90 and position
// (5, 0), the point (1, 0) goes to (2, 0), (0, 2) and finally (5, 2).
Vector2 Transform::TransformPoint(Vector2 local) const {
    Vector2 p = Rotate(Vector2::Scale(local, _localScale), _localRotation) + _localPosition;
    return _parent ? _parent->TransformPoint(p) : p;
}

// Undoes the levels from the root down, each in reverse order. An axis with zero scale cannot be
// undone and gives 0.
Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Vector2 p = _parent ? _parent->InverseTransformPoint(world) : world;
    p = Rotate(p - _localPosition, -_localRotation);
    return {_localScale.x != 0 ? p.x / _localScale.x : 0, _localScale.y != 0 ? p.y / _localScale.y : 0};
}

// Multiplies axis by axis and ignores rotation, so skew from a rotated child under an unevenly
// scaled parent is not represented.
Vector2 Transform::LossyScale() const {
    return _parent ? Vector2::Scale(_parent->LossyScale(), _localScale) : _localScale;
}

Vector2 Transform::Right() const {
    return Rotate({1, 0}, Rotation());
}

void Transform::SetAsLastSibling() {
    if (!_parent) {
        _owner->scene().RemoveRoot(*_owner);
        _owner->scene().AddRoot(*_owner);
        return;
    }
    auto& siblings = _parent->_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    siblings.push_back(this);
    // Remembered component searches follow sibling order, so they must be redone.
    _owner->scene().Changed();
}

// A transform counts as a child of itself, which lets SetParent refuse itself as parent too.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->_parent)
        if (t == &ancestor)
            return true;
    return false;
}

// Searches linearly, among the scene's roots when there is no parent; -1 means it is not listed.
int Transform::SiblingIndex() const {
    const auto& siblings = _parent ? _parent->_children : std::vector<Transform*>{};
    if (!_parent) {
        const auto& roots = _owner->scene().RootObjects();
        for (std::size_t i = 0; i < roots.size(); ++i)
            if (&roots[i]->transform() == this)
                return static_cast<int>(i);
        return -1;
    }
    auto it = std::find(siblings.begin(), siblings.end(), this);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == _parent)
        return;
    if (parent && parent->IsChildOf(*this))
        throw std::logic_error("Transform::SetParent: '" + parent->gameObject().Name() +
                               "' is a descendant of '" + _owner->Name() +
                               "'; an object cannot be parented under its own child");
    if (parent && &parent->gameObject().scene() != &_owner->scene())
        throw std::logic_error("Transform::SetParent: '" + _owner->Name() + "' and its new parent '" +
                               parent->gameObject().Name() + "' are in different scenes");
    // World values and the active state are read before relinking, while the old parent still
    // defines them.
    Vector2 worldPos = Position();
    float worldRot = Rotation();
    Vector2 worldScale = LossyScale();
    bool wasActive = _owner->ActiveInHierarchy();

    if (_parent) {
        auto& sib = _parent->_children;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    } else {
        _owner->scene().RemoveRoot(*_owner);
    }
    CarryWatchers(_parent, parent);
    _parent = parent;
    if (_parent)
        _parent->_children.push_back(this);
    else
        _owner->scene().AddRoot(*_owner);

    // Without this the local values stay as they were and the object lands wherever the new parent
    // puts them. World scale 6 under a parent of scale 2 becomes 3; on an axis where the parent's
    // scale is 0, the world scale is stored as it is.
    if (worldPositionStays) {
        _localPosition = _parent ? _parent->InverseTransformPoint(worldPos) : worldPos;
        _localRotation = _parent ? worldRot - _parent->Rotation() : worldRot;
        Vector2 ps = _parent ? _parent->LossyScale() : Vector2{1, 1};
        _localScale = {ps.x != 0 ? worldScale.x / ps.x : worldScale.x,
                       ps.y != 0 ? worldScale.y / ps.y : worldScale.y};
    }
    Touch(kWatchedMoved | kWatchedReshaped);
    ++s_hierarchyVersion;
    _owner->scene().Changed();
    _owner->RefreshActiveInHierarchy();
    // Reported only when the new parent really flipped the active state, and after the tree is
    // fully linked.
    if (wasActive != _owner->ActiveInHierarchy())
        _owner->scene().ActivationChanged(*_owner, wasActive);
}

} // namespace Engine
