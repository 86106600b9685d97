#pragma once

#include <memory>
#include <string>

namespace Engine {

/// Base of everything a scene owns (game objects and components): an instance id
/// unique in the process and a liveness token that weak references watch.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// Unique for the process, never reused; negative like the editor's ids for runtime objects.
    int GetInstanceID() const { return _instanceId; }
    /// Expires when the object is destroyed (at the end of the frame it was destroyed in) or freed.
    std::weak_ptr<const void> LifeToken() const { return _life; }
    /// True once Destroy was called on it (it still exists until the end of the frame).
    bool IsDestroyPending() const { return _destroyPending; }

private:
    friend class Scene;
    friend class GameObject;
    int _instanceId;
    bool _destroyPending = false;
    std::shared_ptr<const void> _life;
};

/// A weak reference to a scene object or component: empty once its target is gone.
/// Check it (if (ref)) before each use; never keep the raw pointer across frames.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(T* target) : _target(target), _life(target ? target->LifeToken() : std::weak_ptr<const void>{}) {}
    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};

} // namespace Engine
