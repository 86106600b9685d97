#pragma once

#include "di/Deps.h"
#include "services/IAnalyticService.h"
#include "services/WeaponType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Gameplay::Game::Services {

/// The game's four analytics events. With no analytics service every call does nothing.
/// Event names and parameters are written into storage kept from construction: an
/// event logged at a death or a win makes no heap call here.
class Analytic {
public:
    using Deps = Di::Deps<Varnel::Analytics::IAnalyticService>;
    explicit Analytic(std::shared_ptr<Varnel::Analytics::IAnalyticService> analyticService);

    /// "Level_<n>_Started", no parameters.
    void LogLevelStarted(std::int32_t levelNumber);
    /// "Level_<n>_Ended", no parameters.
    void LogLevelEnded(std::int32_t levelNumber);
    /// "Death" with "weaponType" (the kind's name), "weaponId" and "level" (the level's name).
    void LogDeath(const std::string& levelName, WeaponType weaponType, std::int32_t weaponId);
    /// "Refresh" with "level".
    void LogRefresh(const std::string& levelName);

private:
    void LogLevel(std::int32_t levelNumber, std::string_view what);

    std::shared_ptr<Varnel::Analytics::IAnalyticService> _analyticService;
    std::string _name;
    std::optional<Varnel::Analytics::AnalyticData> _death;
    std::optional<Varnel::Analytics::AnalyticData> _refresh;
};

} // namespace Gameplay::Game::Services
