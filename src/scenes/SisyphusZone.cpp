#include "scenes/SisyphusZone.h"

#include "engine/ComponentRegistry.h"
#include "level/Damagable.h"

namespace Gameplay::Game::View {

void SisyphusZone::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (IsPlayer(other))
        PlayerEnter.Invoke();
}

ROACH_REGISTER_COMPONENT(SisyphusZone);

} // namespace Gameplay::Game::View
