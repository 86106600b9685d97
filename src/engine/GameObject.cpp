#include "engine/GameObject.h"

#include "engine/Scene.h"

#include <stdexcept>
#include <string>

namespace Engine {

GameObject::GameObject(Scene* scene, std::string name)
    : _scene(scene), _name(std::move(name)), _transform(this) {}

GameObject::~GameObject() {
    // Still listed as moved (destroyed before the physics looked): the list must not keep it.
    if (_transform._queued)
        std::erase(_scene->_movedWatched, &_transform);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31)
        throw std::out_of_range("GameObject '" + _name + "': layer " + std::to_string(layer) +
                                " is not in 0..31");
    if (layer == _layer)
        return;
    _layer = layer;
    // Its colliders take the new layer at the next step.
    if (_transform.WatchersHere())
        _transform.QueueWatched();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = _transform.Parent();
    bool now = _activeSelf && (!parent || parent->gameObject()._activeInHierarchy);
    // Each cached state follows from its parent's: unchanged here, unchanged below.
    if (now == _activeInHierarchy)
        return;
    _activeInHierarchy = now;
    if (now) {
        _scene->StartDue();
        for (auto& c : _components)
            _scene->Rejoin(*c);
    }
    for (Transform* child : _transform.Children())
        child->gameObject().RefreshActiveInHierarchy();
}

void GameObject::SetActive(bool active) {
    if (active == _activeSelf)
        return;
    bool was = ActiveInHierarchy();
    _activeSelf = active;
    _scene->Changed();
    RefreshActiveInHierarchy();
    _scene->ActivationChanged(*this, was);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    if (IsDestroyPending())
        throw std::logic_error("GameObject '" + _name +
                               "': cannot add a component to an object being destroyed");
    component->_gameObject = this;
    component->_transform = &_transform;
    Component& ref = *component;
    _components.push_back(std::move(component));
    _scene->OnComponentAdded(ref);
}

} // namespace Engine
