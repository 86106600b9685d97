#pragma once

#include "ecs/IContextOf.h"
#include "world/InputEntity.h"

namespace Gameplay::Game::ECS {

/// The input context as code takes it.
class IInputContext : public virtual Ecs::IContextOf<InputEntity> {};

} // namespace Gameplay::Game::ECS
