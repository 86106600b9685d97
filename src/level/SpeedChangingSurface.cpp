#include "level/SpeedChangingSurface.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "level/IPlayerView.h"
#include "world/GameEntity.h"

namespace Gameplay::Game::View {

namespace {

// The player is found on the touching collider's object, or on its body's object when
// the collider sits on a child.
ECS::GameEntity* PlayerEntityOf(const Engine::Collision2D& c) {
    IPlayerView* view = c.gameObject ? c.gameObject->GetComponent<IPlayerView>() : nullptr;
    if (!view && c.rigidbody)
        view = c.rigidbody->gameObject().GetComponent<IPlayerView>();
    return view ? view->Entity() : nullptr;
}

} // namespace

void SpeedChangingSurface::OnCollisionEnter2D(const Engine::Collision2D& collision) {
    ECS::GameEntity* entity = PlayerEntityOf(collision);
    if (!entity || !entity->isEnabled())
        return;
    entity->ReplaceIceCounter(entity->hasIceCounter() ? entity->iceCounter().Value + 1 : 1);
}

void SpeedChangingSurface::OnCollisionExit2D(const Engine::Collision2D& collision) {
    ECS::GameEntity* entity = PlayerEntityOf(collision);
    // An end without a counted begin (the touch began before the player was converted)
    // has nothing to take back.
    if (!entity || !entity->isEnabled() || !entity->hasIceCounter())
        return;
    int value = entity->iceCounter().Value - 1;
    if (value <= 0)
        entity->RemoveIceCounter();
    else
        entity->ReplaceIceCounter(value);
}

ROACH_REGISTER_COMPONENT(SpeedChangingSurface);

} // namespace Gameplay::Game::View
