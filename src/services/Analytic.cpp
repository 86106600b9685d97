#include "services/Analytic.h"

namespace Gameplay::Game::Services {

using Varnel::Analytics::AnalyticData;

void Analytic::LogLevelStarted(std::int32_t levelNumber) {
    if (_analyticService)
        _analyticService->LogEvent("Level_" + std::to_string(levelNumber) + "_Started", std::nullopt);
}

void Analytic::LogLevelEnded(std::int32_t levelNumber) {
    if (_analyticService)
        _analyticService->LogEvent("Level_" + std::to_string(levelNumber) + "_Ended", std::nullopt);
}

void Analytic::LogDeath(const std::string& levelName, WeaponType weaponType, std::int32_t weaponId) {
    if (!_analyticService)
        return;
    AnalyticData data;
    data.emplace_back("weaponType", ToString(weaponType));
    data.emplace_back("weaponId", static_cast<std::int64_t>(weaponId));
    data.emplace_back("level", levelName);
    _analyticService->LogEvent("Death", data);
}

void Analytic::LogRefresh(const std::string& levelName) {
    if (!_analyticService)
        return;
    AnalyticData data;
    data.emplace_back("level", levelName);
    _analyticService->LogEvent("Refresh", data);
}

} // namespace Gameplay::Game::Services
