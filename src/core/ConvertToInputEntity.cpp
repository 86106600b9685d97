/*
 * Registers the input-context marker as a component; its conversion logic is inherited.
 */
#include "core/ConvertToInputEntity.h"

#include "engine/ComponentRegistry.h"

namespace Gameplay::Common::Converters {

ROACH_REGISTER_COMPONENT(ConvertToInputEntity);

} // namespace Gameplay::Common::Converters
