#pragma once

#include "di/Deps.h"
#include "ecs/ReactiveSystem.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Hides the player's view when a level ends (an entity flagged EndGame appears), once per
/// frame however many ends arrived in it. The player entity itself stays until the tear-down.
class EndGameSystem final : public Ecs::ReactiveSystem<GameEntity> {
public:
    using Deps = Di::Deps<IGameContext>;
    explicit EndGameSystem(IGameContext& context);

protected:
    bool Filter(GameEntity*) override { return true; }
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    IGameContext& _context;
};

} // namespace Gameplay::Game::ECS
