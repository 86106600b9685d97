#pragma once

#include "ecs/Entity.h"

namespace Gameplay::Game::ECS {

/// An entity of the input context. The context has no components of its own yet; scene objects
/// can still be converted into its entities.
class InputEntity : public Ecs::Entity {};

} // namespace Gameplay::Game::ECS
