#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "world/IGameContext.h"

#include <vector>

namespace Gameplay::Game::ECS {

/// Empties the game context when a game scene's systems are torn down: every entity is
/// destroyed and every event handler removed (so the ended scene's collectors stop gathering),
/// and the next scene starts from an empty context.
class CleanupSystem final : public Ecs::ITearDownSystem {
public:
    using Deps = Di::Deps<IGameContext>;
    explicit CleanupSystem(IGameContext& context) : _context(context) {}

    void TearDown() override;

private:
    IGameContext& _context;
    std::vector<GameEntity*> _buffer;
};

} // namespace Gameplay::Game::ECS
