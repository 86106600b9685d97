/*
 * Gives the entity its Speed and Ice from the values the fields hold when Convert runs, so they
 * must be read before conversion.
 */
#include "simulation/SpeedWrapper.h"

#include "engine/ComponentRegistry.h"

namespace Gameplay::Game::View {

void SpeedWrapper::Convert(ECS::GameEntity* entity) {
    entity->AddSpeed(_speed);
    entity->AddIce(maxSpeedOnIce);
}

ROACH_REGISTER_COMPONENT(SpeedWrapper, [](SpeedWrapper& s, Engine::FieldReader& r) {
    s._speed = r.Float("speed", s._speed, 0);
    s.maxSpeedOnIce = r.Float("maxSpeedOnIce", s.maxSpeedOnIce, 0);
});

} // namespace Gameplay::Game::View
