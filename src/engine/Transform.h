#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;

/// Position (world units), rotation about z (degrees, counter-clockwise) and scale
/// of a game object, relative to its parent. World values are computed through
/// the parent chain on each read.
class Transform {
public:
    GameObject& gameObject() const { return *_owner; }

    Vector2 LocalPosition() const { return _localPosition; }
    void SetLocalPosition(Vector2 p);
    float LocalRotation() const { return _localRotation; }
    void SetLocalRotation(float degrees);
    Vector2 LocalScale() const { return _localScale; }
    void SetLocalScale(Vector2 s);

    Vector2 Position() const;
    void SetPosition(Vector2 world);
    float Rotation() const;
    void SetRotation(float worldDegrees);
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
    int SiblingIndex() const;
    /// Moves it after its siblings (drawn over them; laid out last).
    void SetAsLastSibling();
    bool IsChildOf(const Transform& ancestor) const;

    /// Bumped whenever this transform's own local values or its parent change; the
    /// physics fingerprints it with its ancestors' to know which bodies code has moved.
    std::uint64_t Version() const { return _version; }
    /// Bumped whenever any transform of any scene changes parent: until it moves, every
    /// object has the ancestors it had (the physics then need not look for bodies again).
    static std::uint64_t HierarchyVersion() { return s_hierarchyVersion; }

private:
    friend class GameObject;
    friend class Scene;
    explicit Transform(GameObject* owner) : _owner(owner) {}
    void Touch() { ++_version; }

    GameObject* _owner;
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;
    Vector2 _localPosition{};
    float _localRotation = 0;
    Vector2 _localScale{1, 1};
    std::uint64_t _version = 0;
    static std::uint64_t s_hierarchyVersion;
};

} // namespace Engine
