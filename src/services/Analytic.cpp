/*
 * Builds the game's analytics events and hands them to the analytics service, if there is one. The
 * two level events share LogLevel and carry no parameters; the other two fill a parameter list
 * made in the constructor, overwriting the values of the event before. All of them write the name
 * into the same string, so two events must not be built at once.
 */
#include "services/Analytic.h"

#include <charconv>

namespace Gameplay::Game::Services {

using Varnel::Analytics::AnalyticData;

namespace {
constexpr std::size_t KeptTextBytes = 64;
} // namespace

Analytic::Analytic(std::shared_ptr<Varnel::Analytics::IAnalyticService> analyticService)
    : _analyticService(std::move(analyticService)),
      _death(AnalyticData{
          {"weaponType", std::string()}, {"weaponId", std::int64_t{0}}, {"level", std::string()}}),
      _refresh(AnalyticData{{"level", std::string()}}) {
    // Reserved here: the lists above were built by copying, which keeps no spare room.
    _name.reserve(KeptTextBytes);
    std::get<std::string>((*_death)[2].second).reserve(KeptTextBytes);
    std::get<std::string>((*_refresh)[0].second).reserve(KeptTextBytes);
}

void Analytic::LogLevel(std::int32_t levelNumber, std::string_view what) {
    if (!_analyticService)
        return;
    // The longest number, -2147483648, takes 11 characters, so the conversion cannot run out of
    // room.
    char digits[16];
    auto end = std::to_chars(digits, digits + sizeof digits, levelNumber).ptr;
    _name.assign("Level_");
    _name.append(digits, end);
    _name += what;
    _analyticService->LogEvent(_name, std::nullopt);
}

void Analytic::LogLevelStarted(std::int32_t levelNumber) {
    LogLevel(levelNumber, "_Started");
}

void Analytic::LogLevelEnded(std::int32_t levelNumber) {
    LogLevel(levelNumber, "_Ended");
}

void Analytic::LogDeath(const std::string& levelName, WeaponType weaponType, std::int32_t weaponId) {
    if (!_analyticService)
        return;
    // Values are set by position, in the order the constructor gave: weaponType, weaponId, level.
    // std::get throws if an entry does not hold a string.
    AnalyticData& data = *_death;
    std::get<std::string>(data[0].second).assign(ToString(weaponType));
    data[1].second = static_cast<std::int64_t>(weaponId);
    std::get<std::string>(data[2].second).assign(levelName);
    _analyticService->LogEvent(_name.assign("Death"), _death);
}

void Analytic::LogRefresh(const std::string& levelName) {
    if (!_analyticService)
        return;
    std::get<std::string>((*_refresh)[0].second).assign(levelName);
    _analyticService->LogEvent(_name.assign("Refresh"), _refresh);
}

} // namespace Gameplay::Game::Services
