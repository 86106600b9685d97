/*
 * Registers the game-context marker as a component; its conversion logic is inherited.
 */
#include "core/ConvertToGameEntity.h"

#include "engine/ComponentRegistry.h"

namespace Gameplay::Common::Converters {

ROACH_REGISTER_COMPONENT(ConvertToGameEntity);

} // namespace Gameplay::Common::Converters
