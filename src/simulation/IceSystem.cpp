/*
 * Limits the horizontal velocity of entities that have IceCounter, Ice and Physic, keeping its
 * direction. The group is walked without a copy, as the loop changes the body's velocity and no
 * component.
 */
#include "simulation/IceSystem.h"

#include "world/GameMatcher.h"

#include <algorithm>
#include <cmath>

namespace Gameplay::Game::ECS {

IceSystem::IceSystem(IGameContext& context)
    : _iceEffected(context.GetGroup(
          GameMatcher::AllOf({GameMatcher::IceCounter(), GameMatcher::Ice(), GameMatcher::Physic()}))) {}

void IceSystem::Execute() {
    for (GameEntity* e : _iceEffected) {
        IPhysicController* body = e->physic().Controller;
        Vector2 velocity = body->Velocity();
        const float sign = velocity.x >= 0 ? 1.0f : -1.0f;
        // With Ice at 2, a velocity of -5 becomes min(2, 5) * -1 = -2, while 1.5 stays 1.5.
        velocity.x = std::min(e->ice().Value, std::fabs(velocity.x)) * sign;
        body->SetVelocity(velocity);
    }
}

} // namespace Gameplay::Game::ECS
