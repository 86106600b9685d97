#pragma once

#include "core/ConvertToEntity.h"
#include "world/InputEntity.h"

namespace Gameplay::Common::Converters {

/// Turns its scene object into an entity of the input context.
class ConvertToInputEntity
    : public Varnel::Core::Converters::ConvertToEntity<Gameplay::Game::ECS::InputEntity> {
public:
    ConvertToInputEntity() = default;
};

} // namespace Gameplay::Common::Converters
