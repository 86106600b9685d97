/*
 * Formats the stopwatch reading as label text through TimeUtils, whether running or stopped.
 */
#include "services/TimeService.h"

#include "services/TimeUtils.h"

namespace Gameplay::Game::Services {

std::string TimeService::ToString() const {
    return Common::TimeUtils::GetTime(_timer);
}

} // namespace Gameplay::Game::Services
