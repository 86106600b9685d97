#pragma once

#include "di/Deps.h"
#include "ecs/ISystem.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::ECS {

/// Makes the configuration entity once per game scene, during the groups' initialisation.
class InitGameConfigSystem final : public Ecs::IInitializeSystem {
public:
    // World units per second.
    static constexpr float PlayerSpeed = 5;
    static constexpr float PlayerSpeedStrengthen = 10;
    static constexpr float JumpSpeed = 8;
    static constexpr float JumpSpeedStrengthen = 14;

    using Deps = Di::Deps<IGameContext>;
    explicit InitGameConfigSystem(IGameContext& context) : _context(context) {}

    void Initialize() override;

private:
    IGameContext& _context;
};

} // namespace Gameplay::Game::ECS
