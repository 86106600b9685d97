#pragma once

#include "ecs/ISystem.h"
#include "world/Contexts.h"

#include <vector>

namespace Gameplay::Game::ECS {

/// Destroys, in the clean-up step, every entity flagged Destroy.
class DestroyDestroyGameSystem : public Ecs::ICleanupSystem {
public:
    explicit DestroyDestroyGameSystem(Contexts& contexts);
    void Cleanup() override;

private:
    Ecs::Group<GameEntity>& _group;
    std::vector<GameEntity*> _buffer;
};

} // namespace Gameplay::Game::ECS
