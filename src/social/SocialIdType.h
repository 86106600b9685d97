/*
 * Numbers the game's achievements and leaderboards and ties each number to a text name. The enum
 * values double as indexes into SocialIdTypeNames, so ToString is an array lookup and a loop can
 * visit every type by casting 0 to SocialIdTypeCount - 1. The enum, the count, the names and
 * IsLeaderboard have to change together.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Gameplay::Social {

/// One value per achievement or leaderboard on the game service. The values
/// are fixed: settings and saved data name them.
enum class SocialIdType : std::int32_t {
    AchievementQuibbet = 0,
    // Leaderboards sit among the achievements, at 1 and 14, so no range test can tell them apart.
    LeaderboardLevelsCompleted = 1,
    AchievementSunset = 2,
    AchievementSupportDevelopers = 3,
    AchievementKestrin = 4,
    AchievementDeathFlag = 5,
    AchievementSleepwalker = 6,
    AchievementCrazy = 7,
    AchievementHappyDeath = 8,
    AchievementTickTack = 9,
    AchievementSadDeath = 10,
    AchievementSolo = 11,
    AchievementFatCockroach = 12,
    AchievementSecretElevator = 13,
    LeaderboardTimeScores = 14,
    AchievementSwitchManiac = 15,
    AchievementSilverSaw = 16,
    AchievementDontPress = 17,
    AchievementStrange = 18,
    AchievementSisyphus = 19,
    AchievementFinally = 20,
    AchievementOldman = 21,
    AchievementMuttonheaded = 22,
    AchievementDontJump = 23,
};

// One more than the highest value, 23. Raising it without adding a name still compiles, but leaves
// an empty name at the end of the array.
inline constexpr int SocialIdTypeCount = 24;

/// The names, indexed by value; they are the keys of the ids in the settings.
inline constexpr std::array<std::string_view, SocialIdTypeCount> SocialIdTypeNames = {
    "AchievementQuibbet",      "LeaderboardLevelsCompleted",
    "AchievementSunset",       "AchievementSupportDevelopers",
    "AchievementKestrin",      "AchievementDeathFlag",
    "AchievementSleepwalker",  "AchievementCrazy",
    "AchievementHappyDeath",   "AchievementTickTack",
    "AchievementSadDeath",     "AchievementSolo",
    "AchievementFatCockroach", "AchievementSecretElevator",
    "LeaderboardTimeScores",   "AchievementSwitchManiac",
    "AchievementSilverSaw",    "AchievementDontPress",
    "AchievementStrange",      "AchievementSisyphus",
    "AchievementFinally",      "AchievementOldman",
    "AchievementMuttonheaded", "AchievementDontJump",
};

constexpr std::string_view ToString(SocialIdType type) {
    auto i = static_cast<std::int32_t>(type);
    // The range is tested before the cast to size_t, which would turn -1 into a huge index. A
    // value of -1 or 24 gives "?".
    return i >= 0 && i < SocialIdTypeCount ? SocialIdTypeNames[static_cast<std::size_t>(i)]
                                           : std::string_view("?");
}

// A leaderboard not listed here counts as an achievement.
constexpr bool IsLeaderboard(SocialIdType type) {
    return type == SocialIdType::LeaderboardLevelsCompleted || type == SocialIdType::LeaderboardTimeScores;
}

} // namespace Gameplay::Social
