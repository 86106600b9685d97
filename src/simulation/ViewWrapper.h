#pragma once

#include "core/IConvertToEntity.h"
#include "engine/Component.h"
#include "world/GameEntity.h"
#include "world/IDirectionListener.h"
#include "world/IViewController.h"

namespace Gameplay::Game::View {

/// Makes its object an entity's view: the entity's View, and a direction listener that
/// mirrors the object horizontally to face where the entity steers.
class ViewWrapper : public Engine::Component,
                    public Varnel::Core::Converters::IConvertToEntity<ECS::GameEntity>,
                    public ECS::IViewController,
                    public ECS::IDirectionListener {
public:
    /// Adds View and appends this view to the entity's direction listeners.
    void Convert(ECS::GameEntity* entity) override;
    /// Deactivates the object (hidden, no contacts); it is not destroyed.
    void Destroy() override;

    ECS::Vector2 Position() const final;
    /// Sets the world position (a body on the object follows before the next step).
    void SetPosition(ECS::Vector2 position) final;
    /// Faces left for a negative x, right otherwise, keeping the laid-out width.
    void OnDirection(ECS::GameEntity* entity, ECS::Vector2 value) final;

    void Awake() override;
    void OnDestroy() override;

protected:
    /// The converted entity while it still stands for this view (entities are recycled).
    ECS::GameEntity* LiveEntity() const;

private:
    void RememberScale();

    float _originalXScale = 1;
    bool _scaleKnown = false;
    ECS::GameEntity* _entity = nullptr;
    int _entityCreation = -1;
};

} // namespace Gameplay::Game::View
