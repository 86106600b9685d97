#pragma once

#include "ecs/IContextOf.h"
#include "world/GameEntity.h"

namespace Gameplay::Game::ECS {

/// The game context as systems and services take it.
class IGameContext : public virtual Ecs::IContextOf<GameEntity> {
public:
    /// The one entity flagged Player, or nullptr.
    virtual GameEntity* playerEntity() = 0;
    /// The one entity with GameConfig, or nullptr.
    virtual GameEntity* gameConfigEntity() = 0;
};

} // namespace Gameplay::Game::ECS
