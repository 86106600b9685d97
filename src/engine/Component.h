#pragma once

#include "engine/Object.h"
#include "engine/Routine.h"

#include <cstdint>
#include <vector>

namespace Di {
class DiContainer;
}

namespace Engine {

class GameObject;
class Transform;
class Collider2D;
struct Collision2D;

/// A piece of behaviour or data on a game object. Hooks, in order: Inject (when
/// the object is created through a container) -> Awake (once, when first in an active
/// hierarchy) -> OnEnable -> Start (before its first Update) -> Update -> LateUpdate
/// -> OnDisable -> OnDestroy. Contact hooks run after each physics step, outside the
/// physics engine's callbacks, so they may create, move, disable or destroy objects.
class Component : public Object {
public:
    GameObject& gameObject() const { return *_gameObject; }
    /// False between construction and being added to an object.
    bool IsAttached() const { return _gameObject != nullptr; }
    Transform& transform() const { return *_transform; }

    /// A disabled component gets no Start/Update/LateUpdate and no contacts.
    bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    virtual void Inject(Di::DiContainer&) {}
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    /// Each frame while active and enabled. The empty defaults tell the scene that this
    /// type has nothing to do then, so a level of hundreds of static pieces costs
    /// nothing per frame; an override must not call them.
    virtual void Update() { _hasUpdate = false; }
    virtual void LateUpdate() { _hasLateUpdate = false; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    virtual void OnTriggerEnter2D(Collider2D& /*other*/) {}
    virtual void OnTriggerExit2D(Collider2D& /*other*/) {}
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}

    /// Runs `routine` once per frame after Update, on this component's object: it
    /// stops when the object is deactivated or destroyed. Returns an id for StopRoutine.
    int StartRoutine(Routine routine);
    void StopRoutine(int id);
    void StopAllRoutines();

protected:
    Component() = default;
    /// An Update that has nothing to do for a while (a stopped sound, a parked knife)
    /// takes its component out of the scene's update pass with false; true brings it back
    /// in its place among the others (this very frame if the update pass has not reached it).
    void SetUpdating(bool updating);

private:
    friend class GameObject;
    friend class Scene;
    GameObject* _gameObject = nullptr;
    Transform* _transform = nullptr; ///< its object's, kept at hand: asked for all through a frame
    bool _enabled = true;
    bool _awoken = false;
    bool _started = false;
    bool _enableCalled = false; ///< OnEnable ran without a matching OnDisable
    bool _hasUpdate = true;     ///< false once the empty Update ran, or while SetUpdating(false)
    bool _inUpdates = true;     ///< in the scene's update list (it leaves at the end of a frame)
    bool _inLateUpdates = true; ///< in the scene's late-update list (likewise)
    std::uint64_t _order = 0;   ///< creation order in its scene
    bool _hasLateUpdate = true; ///< false once the empty LateUpdate ran
};

} // namespace Engine
