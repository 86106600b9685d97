/*
 * Probes two points of each entity that has Physic and WallDetector and keeps the obstacle found
 * in Wall. The group is copied into a buffer first, since changing Wall may run handlers that
 * alter the group during the walk.
 */
#include "simulation/DetectWallOnHeadSystem.h"

#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

// Without a given query, the reference points at this object's own _physics, so it holds only
// while the object stays in place.
DetectWallOnHeadSystem::DetectWallOnHeadSystem(IGameContext& context, Engine::IOverlapQuery* query)
    : _group(context.GetGroup(GameMatcher::AllOf({GameMatcher::Physic(), GameMatcher::WallDetector()}))),
      _query(query != nullptr ? *query : _physics) {}

void DetectWallOnHeadSystem::Execute() {
    _group.GetEntities(_buffer);
    for (GameEntity* e : _buffer) {
        const WallDetector& detector = e->wallDetector();
        IPhysicController* body = e->physic().Controller;
        const Engine::LayerMask mask(detector.WhatIsGround);
        const Vector2 upper = body->WallDetectorUp(), lower = body->WallDetectorDown();
        const Engine::Vector2 probes[2] = {{upper.x, upper.y}, {lower.x, lower.y}};
        Engine::GameObject* found[2];
        // One call asks for both circles; results come back by index, found[0] for the upper point
        // and found[1] for the lower.
        _query.OverlapCircles(probes, 2, detector.Radius, mask, found);
        Engine::GameObject *up = found[0], *down = found[1];
        if (up != nullptr)
            e->ReplaceWall(up);
        else if (down != nullptr)
            e->ReplaceWall(down);
        else if (e->hasWall())
            e->RemoveWall();
    }
}

} // namespace Gameplay::Game::ECS
