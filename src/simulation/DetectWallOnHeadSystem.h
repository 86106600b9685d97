#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "engine/physics/IOverlapQuery.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Keeps Wall: an obstacle at one of the two head probes (the upper one wins when both find
/// one), with WallDetector's radius and layers; absent while neither finds anything. Both
/// probes are queried every frame, the upper first.
class DetectWallOnHeadSystem final : public Ecs::IExecuteSystem {
public:
    using Deps = Di::Deps<IGameContext, Di::Optional<Engine::IOverlapQuery>>;
    /// Without a query the current scene's physics world is asked.
    explicit DetectWallOnHeadSystem(IGameContext& context, Engine::IOverlapQuery* query = nullptr);

    void Execute() override;

private:
    Ecs::Group<GameEntity>& _group;
    Engine::PhysicsOverlapQuery _physics;
    Engine::IOverlapQuery& _query;
    std::vector<GameEntity*> _buffer;
};

} // namespace Gameplay::Game::ECS
