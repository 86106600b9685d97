/*
 * Keeps the rules of the player's progress: best times, highest level, win and day streaks, deaths
 * and the tutorial flag. Calls read the current value from the protected preferences, apply a rule
 * and write back what changed, so nothing is cached between them. Missing or undecodable entries
 * fall back to defaults that start the rule afresh. Writes go to the preferences in memory; saving
 * them to disk is left to the caller.
 */
#include "services/SaveService.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Gameplay::Game::Services {
namespace {

// 864,000,000,000 ticks, at ten million to the second; the LL keeps the product in 64 bits.
constexpr std::int64_t TicksPerDay = 24LL * 60 * 60 * 10'000'000;

// Counters stop at the top instead of wrapping to negative numbers.
std::int32_t PlusOne(std::int32_t n) {
    return n == std::numeric_limits<std::int32_t>::max() ? n : n + 1;
}

} // namespace

UtcDateTime SaveService::SystemUtcNow() {
    return std::chrono::time_point_cast<UtcTicks>(std::chrono::system_clock::now());
}

// The preferences are held by reference and must outlive this object. The clock is called when no
// readable date is stored, so it must not be empty.
SaveService::SaveService(PlayerPrefsSafe& prefs, Clock clock) : _prefs(prefs), _clock(std::move(clock)) {}

void SaveService::SaveLevelTimeProgress(std::string_view levelName, float timeSpent) {
    // An entry that cannot be read counts as no entry: reading it as 0 would
    // keep any later time from ever replacing it.
    std::optional<float> stored = _prefs.TryGetFloat(levelName);
    // NaN needs its own test because comparisons with it are false, so it would never be replaced.
    // With 12.5 stored, 11.9 is written, while 12.5 and 13 are not.
    if (!stored || std::isnan(*stored) || timeSpent < *stored)
        _prefs.SetFloat(levelName, timeSpent);
}

float SaveService::GetLevelTimeProgress(std::string_view levelName, float defaultValue) const {
    return _prefs.GetFloat(levelName, defaultValue);
}

// Also stores the level when it is a new highest. With 5 stored, 5 gives false and 7 gives true
// and becomes the new value. Levels of 0 or below do not count on a new save, where the default is
// 0.
bool SaveService::IsTheLevelHighest(std::int32_t level) {
    if (GetHighestCompletedLevel() >= level)
        return false;
    _prefs.SetInt(ProgressKey, level);
    return true;
}

std::int32_t SaveService::GetHighestCompletedLevel() const {
    return _prefs.GetInt(ProgressKey, 0);
}

std::int32_t SaveService::SaveAdsShown() {
    std::int32_t shown = PlusOne(_prefs.GetInt(AdsKey, 0));
    _prefs.SetInt(AdsKey, shown);
    return shown;
}

std::int32_t SaveService::SaveLastFinishedLevel(std::int32_t level) {
    // An early level ends the streak but leaves the last finished level as it was. After level 9,
    // a win on level 3 gives 0, and level 10 then follows 9 and gives 1.
    if (level < StartLevelForThreeInRow)
        return Result(0);
    std::int32_t count = GetFinishedLevelInRowCount();
    // Must be read before the next line overwrites it. With a streak of 2 and last level 9, level
    // 10 gives 3, while 9 again or 12 gives 1.
    std::int32_t last = GetLastFinishedLevel();
    _prefs.SetInt(LastFinishedLevelKey, level);
    // Widened first, since the difference of two 32-bit values may overflow.
    bool next = static_cast<std::int64_t>(level) - last == 1;
    return Result(next ? PlusOne(count) : 1);
}

DeathProgress SaveService::SaveDeathFromWeapon(WeaponType weaponType) {
    DeathProgress record = LoadDeathFromWeapon();
    // A weapon already in the list causes no write.
    if (!record.Contains(weaponType)) {
        record.weapons.push_back(weaponType);
        _prefs.SetString(WeaponsListKey, record.ToJson());
    }
    return record;
}

DeathProgress SaveService::SaveDeathFromWeaponPerLevel(WeaponType weaponType, std::string_view levelName) {
    DeathProgress record = LoadDeathFromWeaponForLevel();
    // A death on another level starts a fresh record, so weapons from the former level do not
    // carry over.
    if (record.levelName != levelName)
        record = DeathProgress{};
    record.levelName = std::string(levelName);
    if (!record.Contains(weaponType)) {
        record.weapons.push_back(weaponType);
        _prefs.SetString(WeaponsListForLevelKey, record.ToJson());
    }
    return record;
}

std::int32_t SaveService::DaysBetweenLastDateAnd(UtcDateTime dateTime) {
    UtcDateTime last = GetLastSavedDate();
    std::int64_t whole = (dateTime - last).count() / TicksPerDay; // toward zero: 24-hour periods
    // Clamped before narrowing, so that a huge gap cannot wrap into a wrong day count.
    auto days = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        whole, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // 25 hours give 1 and lengthen the streak, 49 hours give 2 and restart it at 1. With 23 hours,
    // or a date earlier than the stored one, the streak stays.
    if (days >= 2)
        SaveDaysInRow(1);
    else if (days == 1)
        SaveDaysInRow(PlusOne(GetDaysInRow()));
    // Written on each call, even for 0 days, so the next call measures from this moment. It must
    // follow the read of the old date above.
    _prefs.SetString(LastsSavedDateKey, JsonDateTime::FromDateTime(dateTime).ToJson());
    return days;
}

std::int32_t SaveService::GetDaysInRow() const {
    return _prefs.GetInt(DaysInRowCountKey, 1);
}

std::int32_t SaveService::IncreaseDeathCount() {
    std::int32_t deaths = PlusOne(GetLastSavedDeathCount());
    _prefs.SetInt(DeathCountKey, deaths);
    return deaths;
}

bool SaveService::TutorialFinished() const {
    return _prefs.GetInt(Tutorial, 0) == 1;
}
void SaveService::TutorialFinished(bool value) {
    _prefs.SetInt(Tutorial, value ? 1 : 0);
}

void SaveService::SaveDaysInRow(std::int32_t count) {
    _prefs.SetInt(DaysInRowCountKey, count);
}
std::int32_t SaveService::GetLastSavedDeathCount() const {
    return _prefs.GetInt(DeathCountKey, 0);
}

UtcDateTime SaveService::GetLastSavedDate() const {
    if (auto text = _prefs.TryGetString(LastsSavedDateKey))
        if (auto stored = JsonDateTime::FromJson(*text))
            return stored->ToDateTime();
    // Reached for a missing, undecodable or malformed date. A day check made now then finds about
    // 0 days and leaves the streak alone.
    return _clock();
}

DeathProgress SaveService::LoadRecord(std::string_view key) const {
    std::string text = _prefs.GetString(key, "");
    if (text.empty())
        return {};
    // Malformed text gives an empty record, the same as a missing entry, and the next new death
    // overwrites it.
    return DeathProgress::FromJson(text).value_or(DeathProgress{});
}

DeathProgress SaveService::LoadDeathFromWeapon() const {
    return LoadRecord(WeaponsListKey);
}
DeathProgress SaveService::LoadDeathFromWeaponForLevel() const {
    return LoadRecord(WeaponsListForLevelKey);
}
std::int32_t SaveService::GetLastFinishedLevel() const {
    // -1 cannot pass for the level before one that counts, as those start at
    // StartLevelForThreeInRow.
    return _prefs.GetInt(LastFinishedLevelKey, -1);
}
void SaveService::SaveFinishedLevelInRowCount(std::int32_t count) {
    _prefs.SetInt(FinishedLevelInRowCountKey, count);
}
std::int32_t SaveService::GetFinishedLevelInRowCount() const {
    return _prefs.GetInt(FinishedLevelInRowCountKey, 0);
}

std::int32_t SaveService::Result(std::int32_t result) {
    SaveFinishedLevelInRowCount(result);
    return result;
}

} // namespace Gameplay::Game::Services
