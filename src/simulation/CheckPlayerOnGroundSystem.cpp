#include "simulation/CheckPlayerOnGroundSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

CheckPlayerOnGroundSystem::CheckPlayerOnGroundSystem(IGameContext& context, Engine::IOverlapQuery* query)
    : _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::GroundDetector()}))),
      _query(query != nullptr ? *query : _physics) {}

void CheckPlayerOnGroundSystem::Execute() {
    // Ground is no member of the group's matcher, but a watcher of Ground may change the
    // group in its handler: walk a copy.
    _group.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        const GroundDetectorComponent& detector = e->groundDetector();
        const Vector2 probe = e->physic().Controller->GroundPosition();
        Engine::GameObject* found = _query.OverlapCircle({probe.x, probe.y}, detector.Radius,
                                                         Engine::LayerMask(detector.WhatIsGround));
        if (found != nullptr)
            e->ReplaceGround(found);
        else if (e->hasGround())
            e->RemoveGround();
    }
}

} // namespace Gameplay::Game::ECS
