/*
 * Steers the player's body from the collected input: it reads the current velocity, eases the
 * horizontal part and writes the result back. The ease's rate lives in a member, so each frame
 * continues the curve of the last one.
 */
#include "simulation/PlayerMovementSystem.h"

#include "engine/SmoothDamp.h"
#include "engine/Time.h"
#include "world/GameMatcher.h"

namespace Gameplay::Game::ECS {

PlayerMovementSystem::PlayerMovementSystem(IGameContext& context)
    : ReactiveSystem(context, {Ecs::Added(GameMatcher::Input())}), _context(context) {}

float PlayerMovementSystem::Smooth(float current, float target, float& rate, float smoothTime,
                                   float deltaTime) {
    return Engine::Mathf::SmoothDamp(current, target, rate, smoothTime, deltaTime);
}

void PlayerMovementSystem::Execute(std::vector<GameEntity*>& entities) {
    for (GameEntity* e : entities) {
        // Steering comes from the collected entity, but speed and body come from the context's
        // player.
        GameEntity* player = _context.playerEntity();
        if (player == nullptr || !player->hasPhysic() || !player->hasSpeed())
            continue;
        const float speed = player->speed().Value;
        const float steering = e->input().Value;
        IPhysicController* body = player->physic().Controller;
        const Vector2 velocity = body->Velocity();
        // Both times are read without a check; PlayerView::Convert adds them along with the player
        // flag.
        const float smoothTime = player->hasGround() ? player->accelerationTimeGrounded().Value
                                                     : player->accelerationTimeAirborne().Value;
        // Speed 5 with steering -1 eases towards -5.
        const float x =
            Smooth(velocity.x, speed * steering, _velocityXSmoothing, smoothTime, Engine::Time::DeltaTime());
        body->SetVelocity(Vector2(x, body->Velocity().y));
    }
}

} // namespace Gameplay::Game::ECS
