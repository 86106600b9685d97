#pragma once

#include "services/DeathProgress.h"
#include "services/JsonDateTime.h"
#include "services/WeaponType.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Gameplay::Game::Services {

/// The player's progress. Every operation reads and writes the protected
/// preferences at once (nothing is cached) and never reports a failure: what
/// cannot be read counts as missing. Main thread only.
class ISaveService {
public:
    virtual ~ISaveService() = default;

    /// Keeps the lower of the stored and the new time (seconds).
    virtual void SaveLevelTimeProgress(std::string_view levelName, float timeSpent) = 0;
    virtual float GetLevelTimeProgress(std::string_view levelName, float defaultValue) const = 0;
    /// True, and recorded, when `level` is higher than any completed before.
    virtual bool IsTheLevelHighest(std::int32_t level) = 0;
    virtual std::int32_t GetHighestCompletedLevel() const = 0;
    /// Returns the new total.
    virtual std::int32_t SaveAdsShown() = 0;
    /// Returns the length of the streak of levels won one after the other;
    /// -1 (or any level below the first that counts) breaks it.
    virtual std::int32_t SaveLastFinishedLevel(std::int32_t level) = 0;
    virtual DeathProgress SaveDeathFromWeapon(WeaponType weaponType) = 0;
    virtual DeathProgress SaveDeathFromWeaponPerLevel(WeaponType weaponType, std::string_view levelName) = 0;
    /// Whole 24-hour periods since the last check, which it updates together
    /// with the streak of days.
    virtual std::int32_t DaysBetweenLastDateAnd(UtcDateTime dateTime) = 0;
    virtual std::int32_t GetDaysInRow() const = 0;
    /// Returns the new total.
    virtual std::int32_t IncreaseDeathCount() = 0;
    virtual bool TutorialFinished() const = 0;
    virtual void TutorialFinished(bool value) = 0;
};

} // namespace Gameplay::Game::Services
