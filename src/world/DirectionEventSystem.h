#pragma once

#include "ecs/ReactiveSystem.h"
#include "world/Contexts.h"
#include "world/GameEntity.h"
#include "world/IDirectionListener.h"

#include <vector>

namespace Gameplay::Game::ECS {

/// Tells an entity's direction listeners of every addition or replacement of its Direction
/// (a replacement with the same value counts). Listeners are told from a copy of the list, so
/// one may add or remove listeners, itself included, while being told; the change shows from
/// the next event. A listener that throws ends the step for the frame.
class DirectionEventSystem : public Ecs::ReactiveSystem<GameEntity> {
public:
    explicit DirectionEventSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(std::vector<GameEntity*>& entities) override;

private:
    std::vector<IDirectionListener*> _listenerBuffer;
};

} // namespace Gameplay::Game::ECS
