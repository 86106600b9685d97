#pragma once

#include "core/IConvertToEntity.h"
#include "engine/Component.h"
#include "world/GameEntity.h"

namespace Gameplay::Game::View {

/// The entity's run speed and its speed cap on slowing surfaces (world units per second).
class SpeedWrapper : public Engine::Component,
                     public Varnel::Core::Converters::IConvertToEntity<ECS::GameEntity> {
public:
    /// Speed and Ice.
    void Convert(ECS::GameEntity* entity) override;

    // Content.
    float _speed = 5;
    float maxSpeedOnIce = 2;
};

} // namespace Gameplay::Game::View
