#include "simulation/DetectWallOnHeadSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

DetectWallOnHeadSystem::DetectWallOnHeadSystem(IGameContext& context, IOverlapQuery* query)
    : _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::WallDetector()}))),
      _query(query != nullptr ? *query : PhysicsOverlapQuery::Shared()) {}

void DetectWallOnHeadSystem::Execute() {
    _group.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        const WallDetector& detector = e->wallDetector();
        IPhysicController* body = e->physic().Controller;
        Engine::GameObject* up =
            _query.OverlapCircle(body->WallDetectorUp(), detector.Radius, detector.WhatIsGround);
        Engine::GameObject* down =
            _query.OverlapCircle(body->WallDetectorDown(), detector.Radius, detector.WhatIsGround);
        if (up != nullptr)
            e->ReplaceWall(up);
        else if (down != nullptr)
            e->ReplaceWall(down);
        else if (e->hasWall())
            e->RemoveWall();
    }
}

} // namespace Gameplay::Game::ECS
