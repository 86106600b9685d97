#pragma once

#include "services/ISaveService.h"
#include "services/PlayerPrefsSafe.h"

#include <array>
#include <functional>

namespace Gameplay::Game::Services {

/// The single store of the player's progress, over the protected preferences.
/// Holds no state of its own. The clock (UTC now) is injected so that the
/// day-streak rules can be tested.
class SaveService final : public ISaveService {
public:
    using Clock = std::function<UtcDateTime()>;

    static constexpr std::string_view ProgressKey = "Progress";
    static constexpr std::string_view AdsKey = "Ads";
    static constexpr std::string_view FinishedLevelInRowCountKey = "FinishedLevelInRowCount";
    static constexpr std::string_view LastFinishedLevelKey = "LastFinishedLevel";
    static constexpr std::string_view WeaponsListKey = "WeaponsList";
    static constexpr std::string_view WeaponsListForLevelKey = "WeaponsListForLevel";
    static constexpr std::string_view LastsSavedDateKey = "LastsSavedDate";
    static constexpr std::string_view DaysInRowCountKey = "DaysInRowCount";
    static constexpr std::string_view DeathCountKey = "DeathCount";
    static constexpr std::string_view Tutorial = "Tutorial";
    /// Every fixed key above. A level's best time is kept under the level's name, so no
    /// level may be named like one of them.
    static constexpr std::array<std::string_view, 10> FixedKeys{ProgressKey,
                                                                AdsKey,
                                                                FinishedLevelInRowCountKey,
                                                                LastFinishedLevelKey,
                                                                WeaponsListKey,
                                                                WeaponsListForLevelKey,
                                                                LastsSavedDateKey,
                                                                DaysInRowCountKey,
                                                                DeathCountKey,
                                                                Tutorial};

    /// The lowest level number that counts for the streak of levels won in a row.
    static constexpr std::int32_t StartLevelForThreeInRow = 8;

    static UtcDateTime SystemUtcNow();

    explicit SaveService(PlayerPrefsSafe& prefs, Clock clock = &SystemUtcNow);

    void SaveLevelTimeProgress(std::string_view levelName, float timeSpent) override;
    float GetLevelTimeProgress(std::string_view levelName, float defaultValue) const override;
    bool IsTheLevelHighest(std::int32_t level) override;
    std::int32_t GetHighestCompletedLevel() const override;
    std::int32_t SaveAdsShown() override;
    std::int32_t SaveLastFinishedLevel(std::int32_t level) override;
    DeathProgress SaveDeathFromWeapon(WeaponType weaponType) override;
    DeathProgress SaveDeathFromWeaponPerLevel(WeaponType weaponType, std::string_view levelName) override;
    std::int32_t DaysBetweenLastDateAnd(UtcDateTime dateTime) override;
    std::int32_t GetDaysInRow() const override;
    std::int32_t IncreaseDeathCount() override;
    bool TutorialFinished() const override;
    void TutorialFinished(bool value) override;

    void SaveDaysInRow(std::int32_t count);
    std::int32_t GetLastSavedDeathCount() const;
    /// The moment of the last day-streak check; now when there is none.
    UtcDateTime GetLastSavedDate() const;
    DeathProgress LoadDeathFromWeapon() const;
    DeathProgress LoadDeathFromWeaponForLevel() const;
    std::int32_t GetLastFinishedLevel() const;
    void SaveFinishedLevelInRowCount(std::int32_t count);
    std::int32_t GetFinishedLevelInRowCount() const;
    /// Saves `result` as the streak length and returns it.
    std::int32_t Result(std::int32_t result);

private:
    DeathProgress LoadRecord(std::string_view key) const;

    PlayerPrefsSafe& _prefs;
    Clock _clock;
};

} // namespace Gameplay::Game::Services
