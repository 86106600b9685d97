/*
 * Checks the rules by which progress is recorded: best times, highest level, counters, winning and
 * day streaks, hazards met and the tutorial flag. SaveService reads the old value through
 * PlayerPrefsSafe, decides whether the new one replaces it and writes back under a fixed name; the
 * tests look at the returned value, at the stored text and at the number of writes. The current
 * time comes from a function handed to the service, so dates are exact. The last tests cover the
 * two JSON records that are stored as text.
 */
#include "services/SaveService.h"
#include "engine/MemoryPreferences.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::Services;
using Gameplay::Game::WeaponType;
using namespace std::chrono_literals;

namespace {

/// Counts writes, so "writes nothing" can be shown.
class CountingPreferences : public Engine::MemoryPreferences {
public:
    // Counting strings is enough, because PlayerPrefsSafe stores numbers as encrypted strings too.
    void SetString(std::string_view key, std::string_view value) override {
        ++writes;
        MemoryPreferences::SetString(key, value);
    }
    int writes = 0;
};

// The members are built in the order declared, and each depends on those above it: the service on
// the wrapper and the clock, the wrapper on the store. The clock function reads _now when called,
// not when the service is made.
class SaveServiceTest : public ::testing::Test {
protected:
    // 2026-12-23 09:00:00 UTC
    UtcDateTime _now =
        UtcDateTime(std::chrono::sys_days(std::chrono::year(2026) / 12 / 23).time_since_epoch() + 9h);
    CountingPreferences _store;
    PlayerPrefsSafe _prefs{
        _store, "device", {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
    SaveService _save{_prefs, [this] { return _now; }};
};

TEST_F(SaveServiceTest, AFreshInstallationHasTheDefaults) {
    EXPECT_EQ(_save.GetHighestCompletedLevel(), 0);
    EXPECT_EQ(_save.GetDaysInRow(), 1);
    EXPECT_FALSE(_save.TutorialFinished());
    // With no time saved, the caller's own default comes back, so the next line gets 0 for the
    // same level.
    EXPECT_EQ(_save.GetLevelTimeProgress("Level 1", 600), 600);
    EXPECT_EQ(_save.GetLevelTimeProgress("Level 1", 0), 0);
    EXPECT_EQ(_save.GetLastFinishedLevel(), -1);
    EXPECT_EQ(_save.GetFinishedLevelInRowCount(), 0);
    EXPECT_EQ(_save.GetLastSavedDeathCount(), 0);
    // Without a saved date the service answers with the current time.
    EXPECT_EQ(_save.GetLastSavedDate(), _now);
    EXPECT_EQ(_save.LoadDeathFromWeapon(), DeathProgress{});
    EXPECT_TRUE(_store.Keys().empty()) << "reading writes nothing";
}

TEST_F(SaveServiceTest, BestTimeKeepsTheLowest) {
    _save.SaveLevelTimeProgress("Level 5", 40.2f);
    _save.SaveLevelTimeProgress("Level 5", 45.0f);
    EXPECT_EQ(_save.GetLevelTimeProgress("Level 5", 600), 40.2f);
    _save.SaveLevelTimeProgress("Level 5", 39.9f);
    EXPECT_EQ(_save.GetLevelTimeProgress("Level 5", 600), 39.9f);
    int writes = _store.writes;
    _save.SaveLevelTimeProgress("Level 5", 39.9f);
    EXPECT_EQ(_store.writes, writes) << "an equal time changes nothing";
    EXPECT_EQ(_save.GetLevelTimeProgress("Level 6", 600), 600) << "levels are kept apart";
}

TEST_F(SaveServiceTest, AnUnreadableBestTimeIsReplacedNotKeptForEver) {
    // If the damaged entry were read as 0, no real time could ever be lower and the level would
    // never get a best time again.
    _store.SetString(_prefs.StoredKey("Level 5"), "damaged");
    _save.SaveLevelTimeProgress("Level 5", 50.0f);
    EXPECT_EQ(_save.GetLevelTimeProgress("Level 5", 600), 50.0f);
}

TEST_F(SaveServiceTest, HighestLevelOnlyGoesUp) {
    // The call both answers and saves: true means that the level beat the old record and was
    // stored.
    EXPECT_TRUE(_save.IsTheLevelHighest(5));
    EXPECT_FALSE(_save.IsTheLevelHighest(3));
    EXPECT_FALSE(_save.IsTheLevelHighest(5));
    EXPECT_EQ(_save.GetHighestCompletedLevel(), 5);
    EXPECT_EQ(_prefs.GetInt("Progress"), 5);
    EXPECT_TRUE(_save.IsTheLevelHighest(6));
}

TEST_F(SaveServiceTest, CountersReturnTheirNewTotals) {
    EXPECT_EQ(_save.SaveAdsShown(), 1);
    EXPECT_EQ(_save.SaveAdsShown(), 2);
    EXPECT_EQ(_save.IncreaseDeathCount(), 1);
    EXPECT_EQ(_save.IncreaseDeathCount(), 2);
    EXPECT_EQ(_prefs.GetInt("Ads"), 2);
    EXPECT_EQ(_prefs.GetInt("DeathCount"), 2);
    // Planted directly under the stored name, since counting up to the largest int is not
    // practical.
    _prefs.SetInt("DeathCount", 2147483647);
    EXPECT_EQ(_save.IncreaseDeathCount(), 2147483647) << "stops at the top instead of wrapping";
}

// Each case pairs the levels reported with the streak returned after each of them. A streak grows
// only when the level is one above the last: 8, 9, 10 gives 1, 2, 3, while 8, 10 starts again at
// 1, and so does winning 9 twice.
TEST_F(SaveServiceTest, LevelsWonInARow) {
    struct Case {
        std::vector<int> levels, streaks;
    } cases[] = {
        {{8, 9, 10}, {1, 2, 3}},
        {{8, 10}, {1, 1}},
        {{8, 9, -1, 10}, {1, 2, 0, 1}}, // a death, restart or exit between 9 and 10
        {{8, 7, 9}, {1, 0, 1}},         // 7 does not count and breaks the streak
        {{9, 9}, {1, 1}},
        {{2147483647}, {1}},
    };
    for (const Case& c : cases) {
        // A fresh store for each case, so that no streak carries over from the one before.
        Engine::MemoryPreferences store;
        PlayerPrefsSafe prefs(store, "device",
                              {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}});
        SaveService save(prefs);
        std::vector<int> got;
        for (int level : c.levels)
            got.push_back(save.SaveLastFinishedLevel(level));
        EXPECT_EQ(got, c.streaks) << ::testing::PrintToString(c.levels);
    }
    _save.SaveLastFinishedLevel(9);
    EXPECT_EQ(_save.SaveLastFinishedLevel(7), 0);
    EXPECT_EQ(_save.GetLastFinishedLevel(), 9) << "a level below 8 leaves the last level alone";
    EXPECT_EQ(_save.GetFinishedLevelInRowCount(), 0);
}

TEST_F(SaveServiceTest, DaysInARow) {
    EXPECT_EQ(_save.DaysBetweenLastDateAnd(_now), 0) << "no earlier check: counts from now";
    EXPECT_EQ(_save.GetDaysInRow(), 1);
    // The date is kept as a JSON record with a single number, which must stay readable for
    // existing saves.
    EXPECT_EQ(_prefs.GetString("LastsSavedDate"),
              "{\"value\":" + std::to_string(JsonDateTime::FromDateTime(_now).value) + "}");

    // Each step is counted from the one before, not from the start. The days are whole 24-hour
    // spans: 30 h gives 1, 50 h gives 2, and -30 h gives -1 because the division cuts towards
    // zero. Exactly one day extends the streak, none leaves it alone and two end it.
    struct Step {
        std::chrono::hours later;
        int days, streak;
    } steps[] = {
        {30h, 1, 2},                // the next day
        {20h, 0, 2},                // same 24 hours: nothing added, but the moment moves
        {23h, 0, 2},                // 43 h after the 30 h check, still under 24 h since the last one
        {24h, 1, 3},   {50h, 2, 1}, // a gap: back to 1
        {-30h, -1, 1},              // the clock went back: unchanged
    };
    UtcDateTime at = _now;
    for (const Step& s : steps) {
        at += s.later;
        EXPECT_EQ(_save.DaysBetweenLastDateAnd(at), s.days) << s.later.count() << " h later";
        EXPECT_EQ(_save.GetDaysInRow(), s.streak) << s.later.count() << " h later";
        // The saved moment follows every check, even one that goes backwards in time.
        EXPECT_EQ(_save.GetLastSavedDate(), at);
    }
}

TEST_F(SaveServiceTest, AnUnreadableLastDateCountsAsNow) {
    // Valid JSON with the wrong type of value, so it is the record's own check that refuses it.
    _prefs.SetString("LastsSavedDate", "{\"value\":\"soon\"}");
    EXPECT_EQ(_save.GetLastSavedDate(), _now);
    // The missing date is replaced by _now, and 25 hours after that is one whole day.
    EXPECT_EQ(_save.DaysBetweenLastDateAnd(_now + 25h), 1);
}

TEST_F(SaveServiceTest, HazardKindsAreListedOnceInOrderOfFirstDeath) {
    EXPECT_EQ(_save.SaveDeathFromWeapon(WeaponType::Knife).weapons, std::vector{WeaponType::Knife});
    DeathProgress both = _save.SaveDeathFromWeapon(WeaponType::Fork);
    EXPECT_EQ(both.weapons, (std::vector{WeaponType::Knife, WeaponType::Fork}));
    // Weapons are stored by number, Knife as 0 and Fork as 2, so renumbering the enum would change
    // the meaning of existing saves. The all-time list leaves the level name empty.
    EXPECT_EQ(_prefs.GetString("WeaponsList"), R"({"weapons":[0,2],"levelName":""})");

    int writes = _store.writes;
    // The full list is returned even when the weapon adds nothing to it.
    EXPECT_EQ(_save.SaveDeathFromWeapon(WeaponType::Knife), both);
    EXPECT_EQ(_store.writes, writes) << "a kind already listed writes nothing";

    // An unreadable list counts as empty, so the next death starts a new one holding only Saw.
    _prefs.SetString("WeaponsList", "{broken");
    EXPECT_EQ(_save.SaveDeathFromWeapon(WeaponType::Saw).weapons, std::vector{WeaponType::Saw});
}

TEST_F(SaveServiceTest, PerLevelListDescribesTheLatestLevelOnly) {
    _save.SaveDeathFromWeaponPerLevel(WeaponType::Saw, "Level 3");
    DeathProgress record = _save.SaveDeathFromWeaponPerLevel(WeaponType::Knife, "Level 3");
    EXPECT_EQ(record.weapons, (std::vector{WeaponType::Saw, WeaponType::Knife}));
    EXPECT_EQ(_prefs.GetString("WeaponsListForLevel"), R"({"weapons":[1,0],"levelName":"Level 3"})");

    // A death in another level drops the old list: Saw and Knife from Level 3 are gone, and only
    // the new Knife remains.
    record = _save.SaveDeathFromWeaponPerLevel(WeaponType::Knife, "Level 4");
    EXPECT_EQ(record, (DeathProgress{{WeaponType::Knife}, "Level 4"}));
    int writes = _store.writes;
    _save.SaveDeathFromWeaponPerLevel(WeaponType::Knife, "Level 4");
    EXPECT_EQ(_store.writes, writes);
    EXPECT_EQ(_save.LoadDeathFromWeapon(), DeathProgress{}) << "the all-time list is separate";
}

TEST_F(SaveServiceTest, TutorialFlagIsStoredAsOneOrZero) {
    _save.TutorialFinished(true);
    EXPECT_TRUE(_save.TutorialFinished());
    EXPECT_EQ(_prefs.GetInt("Tutorial"), 1);
    _save.TutorialFinished(false);
    EXPECT_FALSE(_save.TutorialFinished());
    // The default of -1 shows that false is stored as a 0 and not by removing the entry.
    EXPECT_EQ(_prefs.GetInt("Tutorial", -1), 0);
    _prefs.SetInt("Tutorial", 2);
    EXPECT_FALSE(_save.TutorialFinished()) << "only 1 means finished";
}

TEST(SaveRecords, DeathProgressJson) {
    // Includes the one negative weapon number, -1 for None, and a level name whose quotes need
    // escaping.
    DeathProgress record{{WeaponType::Oven, WeaponType::None}, "Kitchen \"2\""};
    EXPECT_EQ(record.ToJson(), R"({"weapons":[3,-1],"levelName":"Kitchen \"2\""})");
    EXPECT_EQ(DeathProgress::FromJson(record.ToJson()), record);
    // A missing level name is allowed and read as empty; one of the wrong type is refused below.
    EXPECT_EQ(DeathProgress::FromJson(R"({"weapons":[]})"), DeathProgress{});
    // The numbers must be whole and fit their type. 18446744073709551615 is 2^64 - 1, which would
    // turn into -1, the number of None, if it were simply cut down to a signed int.
    for (const char* bad :
         {"", "[0]", "not json", R"({"weapons":"0"})", R"({"weapons":[1.5]})", R"({"weapons":[99999999999]})",
          R"({"weapons":[18446744073709551615]})", R"({"weapons":[],"levelName":3})"})
        EXPECT_FALSE(DeathProgress::FromJson(bad)) << bad;
}

TEST(SaveRecords, JsonDateTimeIsAFileTime) {
    UtcDateTime y2k(std::chrono::sys_days(std::chrono::year(2000) / 1 / 1).time_since_epoch());
    JsonDateTime t = JsonDateTime::FromDateTime(y2k);
    // The value counts steps of 100 ns since 1601-01-01 UTC. From there to 2000 it is 145731 days,
    // times 86400 seconds, times 10000000 steps, which is 125911584000000000.
    EXPECT_EQ(t.value, 125911584000000000);
    EXPECT_EQ(t.ToJson(), R"({"value":125911584000000000})");
    EXPECT_EQ(JsonDateTime::FromJson(t.ToJson())->ToDateTime(), y2k);
    // Zero is a valid value and means the start of the count, not a missing date.
    EXPECT_EQ(JsonDateTime{0}.ToDateTime(),
              UtcDateTime(std::chrono::sys_days(std::chrono::year(1601) / 1 / 1).time_since_epoch()));
    // Refused are values below zero, of another type, with a fraction, or too large for a signed
    // 64-bit integer, as well as a record without the value.
    for (const char* bad : {R"({"value":-1})", R"({"value":"1"})", R"({"value":1.5})",
                            R"({"value":9999999999999999999})", R"({"other":1})", "[]", ""})
        EXPECT_FALSE(JsonDateTime::FromJson(bad)) << bad;
}

} // namespace
