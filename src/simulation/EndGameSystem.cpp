#include "simulation/EndGameSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

EndGameSystem::EndGameSystem(IGameContext& context)
    : ReactiveSystem(context, {Ecs::Added(GameMatcher::EndGame())}), _context(context) {}

void EndGameSystem::Execute(std::vector<GameEntity*>&) {
    // Death and win only happen while the player exists; a level that ends without one (a
    // broken layout) has nothing to hide.
    GameEntity* player = _context.playerEntity();
    if (player != nullptr && player->hasView())
        player->view().Controller->Destroy();
}

} // namespace Gameplay::Game::ECS
