/*
 * Keeps a component's enabled and updating flags in step with its scene and pairs OnEnable with
 * OnDisable. Switching on rejoins the scene's passes at once, while SetUpdating(false) only marks
 * them stale. Routines are handed to the scene, so they need an attached component.
 */
#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Engine {

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (enabled && _gameObject) {
        _gameObject->scene().StartDue();
        _gameObject->scene().Rejoin(*this);
    }
    if (!_awoken || !_gameObject->ActiveInHierarchy() || IsDestroyPending())
        return;
    if (enabled && !_enableCalled) {
        // Set before the hook runs, so an OnEnable that calls SetEnabled(false) still gets its
        // matching OnDisable.
        _enableCalled = true;
        OnEnable();
    } else if (!enabled && _enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
}

void Component::SetUpdating(bool updating) {
    if (updating == _hasUpdate)
        return;
    _hasUpdate = updating;
    if (!_gameObject)
        return; // not in a scene yet: it joins with this state
    if (updating)
        _gameObject->scene().Rejoin(*this);
    else
        _gameObject->scene()._passesStale = true;
}

int Component::StartRoutine(Routine routine) {
    return _gameObject->scene().StartRoutine(*this, std::move(routine));
}
void Component::StopRoutine(int id) {
    _gameObject->scene().StopRoutine(id);
}
void Component::StopAllRoutines() {
    _gameObject->scene().StopRoutines(*this);
}

} // namespace Engine
