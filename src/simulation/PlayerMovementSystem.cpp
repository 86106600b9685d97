#include "simulation/PlayerMovementSystem.h"

#include "engine/Time.h"
#include "world/GameMatcher.h"

#include <algorithm>
#include <cmath>

namespace Gameplay::Game::ECS {

PlayerMovementSystem::PlayerMovementSystem(IGameContext& context)
    : ReactiveSystem(context, {Ecs::Added(GameMatcher::Input())}), _context(context) {}

float PlayerMovementSystem::Smooth(float current, float target, float& rate, float smoothTime,
                                   float deltaTime) {
    const float time = std::max(0.0001f, smoothTime);
    const float omega = 2 / time;
    const float y = omega * deltaTime;
    const float k = 1 / (1 + y + 0.48f * y * y + 0.235f * y * y * y);
    const float d = current - target;
    const float t = (rate + omega * d) * deltaTime;
    rate = (rate - omega * t) * k;
    float result = target + (d + t) * k;
    // Passing the target ends the ease there. The rate is set to 0 outright rather than
    // derived from the frame time, which would be 0/0 in a paused frame.
    if ((target - current > 0) == (result > target)) {
        result = target;
        rate = 0;
    }
    return result;
}

void PlayerMovementSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        GameEntity* player = _context.playerEntity();
        if (player == nullptr || !player->hasPhysic() || !player->hasSpeed())
            continue;
        const float speed = player->speed().Value;
        const float steering = e->input().Value;
        IPhysicController* body = player->physic().Controller;
        const Vector2 velocity = body->Velocity();
        const float smoothTime = player->hasGround() ? player->accelerationTimeGrounded().Value
                                                     : player->accelerationTimeAirborne().Value;
        const float x =
            Smooth(velocity.x, speed * steering, _velocityXSmoothing, smoothTime, Engine::Time::DeltaTime());
        body->SetVelocity(Vector2(x, body->Velocity().y));
    }
}

} // namespace Gameplay::Game::ECS
