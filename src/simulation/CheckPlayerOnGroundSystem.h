#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "engine/physics/IOverlapQuery.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Keeps Ground: the object found by a circle of GroundDetector.Radius around the ground probe
/// point, on the layers of GroundDetector.WhatIsGround; absent while nothing is found. The
/// replacement is made every frame, also for the same object.
class CheckPlayerOnGroundSystem final : public Ecs::IExecuteSystem {
public:
    using Deps = Di::Deps<IGameContext, Di::Optional<Engine::IOverlapQuery>>;
    /// Without a query the current scene's physics world is asked.
    explicit CheckPlayerOnGroundSystem(IGameContext& context, Engine::IOverlapQuery* query = nullptr);

    void Execute() override;

private:
    Ecs::Group<GameEntity>& _group;
    Engine::PhysicsOverlapQuery _physics;
    Engine::IOverlapQuery& _query;
    std::vector<GameEntity*> _buffer;
};

} // namespace Gameplay::Game::ECS
