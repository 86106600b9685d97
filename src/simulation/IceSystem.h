#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Caps the horizontal speed at Ice while at least one slowing surface is touched (IceCounter
/// present), after the movement and jump of the same frame. The vertical speed is untouched.
class IceSystem final : public Ecs::IExecuteSystem {
public:
    using Deps = Di::Deps<IGameContext>;
    explicit IceSystem(IGameContext& context);

    void Execute() override;

private:
    Ecs::Group<GameEntity>& _iceEffected;
};

} // namespace Gameplay::Game::ECS
