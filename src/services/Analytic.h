#pragma once

#include "di/Deps.h"
#include "services/IAnalyticService.h"
#include "services/WeaponType.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Gameplay::Game::Services {

/// The game's four analytics events. With no analytics service every call does nothing.
class Analytic {
public:
    using Deps = Di::Deps<Varnel::Analytics::IAnalyticService>;
    explicit Analytic(std::shared_ptr<Varnel::Analytics::IAnalyticService> analyticService)
        : _analyticService(std::move(analyticService)) {}

    /// "Level_<n>_Started", no parameters.
    void LogLevelStarted(std::int32_t levelNumber);
    /// "Level_<n>_Ended", no parameters.
    void LogLevelEnded(std::int32_t levelNumber);
    /// "Death" with "weaponType" (the kind's name), "weaponId" and "level" (the level's name).
    void LogDeath(const std::string& levelName, WeaponType weaponType, std::int32_t weaponId);
    /// "Refresh" with "level".
    void LogRefresh(const std::string& levelName);

private:
    std::shared_ptr<Varnel::Analytics::IAnalyticService> _analyticService;
};

} // namespace Gameplay::Game::Services
