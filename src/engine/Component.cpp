#include "engine/Component.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"

namespace Engine {

Transform& Component::transform() const {
    return _gameObject->transform();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == _enabled)
        return;
    _enabled = enabled;
    if (!_awoken || !_gameObject->ActiveInHierarchy() || IsDestroyPending())
        return;
    if (enabled && !_enableCalled) {
        _enableCalled = true;
        OnEnable();
    } else if (!enabled && _enableCalled) {
        _enableCalled = false;
        OnDisable();
    }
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
