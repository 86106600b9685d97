#pragma once

#include "di/Deps.h"
#include "ecs/ReactiveSystem.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Moves a view to its entity's InitialPosition (x, y, 0) when that component arrives.
class SetInitialPositionSystem final : public Ecs::ReactiveSystem<GameEntity> {
public:
    using Deps = Di::Deps<IGameContext>;
    explicit SetInitialPositionSystem(IGameContext& context);

protected:
    bool Filter(GameEntity* entity) override { return entity->hasInitialPosition() && entity->hasView(); }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    IGameContext& _context;
};

} // namespace Gameplay::Game::ECS
