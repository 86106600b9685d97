/*
 * Binds a scene object to an entity as its view and mirrors it as the entity's direction changes.
 * Convert stores the entity with its creation index, and LiveEntity checks both before the pointer
 * is used again. The original x scale is captured once, by whichever of Convert, Awake or
 * OnDirection comes first.
 */
#include "simulation/ViewWrapper.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay::Game::View {

// A second capture after mirroring would read -1.5 for a laid-out 1.5, and left and right would
// swap.
void ViewWrapper::RememberScale() {
    if (_scaleKnown)
        return;
    _originalXScale = transform().LocalScale().x;
    _scaleKnown = true;
}

void ViewWrapper::Awake() {
    RememberScale();
    // Facing left mirrors the whole view (OnDirection).
    for (Engine::SpriteRenderer* art : gameObject().GetComponentsInChildren<Engine::SpriteRenderer>(true))
        art->MayMirror(true, false);
}

void ViewWrapper::Convert(ECS::GameEntity* entity) {
    // Conversion runs at injection, before Awake: the laid-out scale is still untouched.
    RememberScale();
    entity->AddView(this);
    _entity = entity;
    _entityCreation = entity->creationIndex();
    entity->AddDirectionListener(this);
}

// The pointer alone is not enough, since a recycled entity can be enabled again for something
// else. If index 7 was stored and the entity now has 12, the result is null.
ECS::GameEntity* ViewWrapper::LiveEntity() const {
    if (!_entity || !_entity->isEnabled() || _entity->creationIndex() != _entityCreation)
        return nullptr;
    return _entity;
}

void ViewWrapper::Destroy() {
    gameObject().SetActive(false);
}

ECS::Vector2 ViewWrapper::Position() const {
    Engine::Vector2 p = transform().Position();
    return {p.x, p.y};
}

void ViewWrapper::SetPosition(ECS::Vector2 position) {
    transform().SetPosition({position.x, position.y});
}

void ViewWrapper::OnDirection(ECS::GameEntity*, ECS::Vector2 value) {
    RememberScale();
    float s = value.x < 0 ? -1.0f : 1.0f;
    Engine::Vector2 scale = transform().LocalScale();
    transform().SetLocalScale({s * _originalXScale, scale.y});
}

void ViewWrapper::OnDestroy() {
    ECS::GameEntity* entity = LiveEntity();
    // An entity that was recycled or has lost its listener component has nothing of this view left
    // to remove.
    if (entity && entity->hasDirectionListener())
        entity->RemoveDirectionListener(this, true);
    _entity = nullptr;
}

ROACH_REGISTER_COMPONENT(ViewWrapper);

} // namespace Gameplay::Game::View
