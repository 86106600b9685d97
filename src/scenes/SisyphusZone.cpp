/*
 * Passes a trigger contact on as PlayerEnter only when PlayerViewOf finds the hero behind the
 * collider.
 */
#include "scenes/SisyphusZone.h"

#include "engine/ComponentRegistry.h"
#include "level/PlayerContact.h"

namespace Gameplay::Game::View {

void SisyphusZone::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (PlayerViewOf(other))
        PlayerEnter.Invoke();
}

ROACH_REGISTER_COMPONENT(SisyphusZone);

} // namespace Gameplay::Game::View
