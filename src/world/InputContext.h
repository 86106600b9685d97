#pragma once

#include "ecs/Context.h"
#include "world/IInputContext.h"
#include "world/InputEntity.h"

namespace Gameplay::Game::ECS {

/// The second context: name "Input", no components, creation index from 0, every owner recorded.
class InputContext : public Ecs::Context<InputEntity>, public IInputContext {
public:
    InputContext() : Ecs::Context<InputEntity>(0, 0, Ecs::ContextInfo{"Input", {}, {}}, true) {}
};

} // namespace Gameplay::Game::ECS
