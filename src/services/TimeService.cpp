#include "services/TimeService.h"

#include "services/TimeUtils.h"

namespace Gameplay::Game::Services {

std::string TimeService::ToString() const {
    return Common::TimeUtils::GetTime(_timer);
}

void TimeService::ToString(std::string& out) const {
    Common::TimeUtils::GetTime(_timer, out);
}

} // namespace Gameplay::Game::Services
