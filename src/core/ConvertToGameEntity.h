#pragma once

#include "core/ConvertToEntity.h"
#include "world/GameEntity.h"

namespace Gameplay::Common::Converters {

/// Turns its scene object into an entity of the game context (the player's object carries one).
class ConvertToGameEntity
    : public Varnel::Core::Converters::ConvertToEntity<Gameplay::Game::ECS::GameEntity> {
public:
    ConvertToGameEntity() = default;
};

} // namespace Gameplay::Common::Converters
