/*
 * Pins down how game events become achievement progress, scores and screens. A report passes
 * through the service to the fake client, whose recorded calls are compared with the expected
 * list, order included. Most cases use a signed-in client, so the calls are there as soon as the
 * report returns. The later tests cover the list that decides the last achievement, a service
 * destroyed before its answer, reports made while signed out, and the percentage arithmetic.
 */
#include "FakeSocialPlatform.h"

#include "engine/Log.h"
#include "social/GameSocialService.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <vector>

using Engine::Log;
using Engine::LogLevel;
using Gameplay::Social::GameSocialService;
using Gameplay::Social::SocialIdsConfig;
using Gameplay::Social::SocialIdType;
using Varnel::Social::AchievementRecord;

namespace {

using Strings = std::vector<std::string>;

// Quibbet's share is measured against this count: 45 of 48 levels is 93.75 percent, sent as 93.
// Changing it changes the expected values in the table.
constexpr int LevelCount = 48;

// Ids equal to the type names keep the expectations readable.
SocialIdsConfig NamedIds() {
    // Every type needs an entry, because the config refuses a map with one missing. The cast below
    // relies on the enum values running from 0 without gaps.
    std::map<SocialIdType, std::string> ids;
    for (int i = 0; i < Gameplay::Social::SocialIdTypeCount; ++i) {
        auto type = static_cast<SocialIdType>(i);
        ids[type] = std::string(ToString(type));
    }
    return SocialIdsConfig(ids);
}

using Gameplay::Game::Services::DeathProgress;

// The service works through a reference to the client, so the client is declared first: it is
// built before the service and destroyed after it.
struct Fixture {
    FakeSocialPlatform client;
    GameSocialService service{client, LevelCount, NamedIds()};
    // This runs after the service is built, which is early enough because the flag matters only
    // once a report is made.
    Fixture() { client.signedIn = true; }
};

} // namespace

// Some rules fire at or past a limit, others on one exact value. A total time of 210063 still
// earns Kestrin, 210064 does not. Five days in a row and ten flips count only when exactly
// reached: 6 and 11 send nothing, so a caller that skips the exact value gets no achievement.
TEST(GameSocialService, RuleBook) {
    using W = Gameplay::Game::WeaponType;
    struct Case {
        const char* fact;
        std::function<void(GameSocialService&)> report;
        // The complete list of calls, in order. An empty list means that the event must send
        // nothing at all.
        Strings sent;
    };
    // Level progress is the level number as a percentage of each achievement's own total, cut to a
    // whole number and not capped. Level 10 gives 200 against a total of 5, 100 against 10, 50
    // against 20 and 20 against 50. Deaths work alike with a total of 300: 150 gives 50, and 301
    // gives 100.
    const Case cases[] = {
        {"first win of level 10",
         [](auto& s) { s.ReportLevelFinished(10); },
         {"progress AchievementMuttonheaded 200", "progress AchievementSleepwalker 100",
          "progress AchievementStrange 50", "progress AchievementCrazy 20", "progress AchievementQuibbet 20",
          "score LeaderboardLevelsCompleted 10"}},
        {"first win of level 45",
         [](auto& s) { s.ReportLevelFinished(45); },
         {"progress AchievementMuttonheaded 900", "progress AchievementSleepwalker 450",
          "progress AchievementStrange 225", "progress AchievementCrazy 90", "progress AchievementQuibbet 93",
          "score LeaderboardLevelsCompleted 45", "progress AchievementSecretElevator 100"}},
        {"total time 210063",
         [](auto& s) { s.ReportTotalTime(210063); },
         {"progress AchievementKestrin 100", "score LeaderboardTimeScores 210063"}},
        {"total time 210064",
         [](auto& s) { s.ReportTotalTime(210064); },
         {"score LeaderboardTimeScores 210064"}},
        {"three in a row", [](auto& s) { s.ReportThreeInRow(); }, {"progress AchievementSadDeath 100"}},
        {"death 150", [](auto& s) { s.ReportDeathCount(150); }, {"progress AchievementDeathFlag 50"}},
        {"death 301", [](auto& s) { s.ReportDeathCount(301); }, {"progress AchievementDeathFlag 100"}},
        {"died of nothing yet",
         [](auto& s) { s.ReportHappyDeath(DeathProgress{}); },
         {"progress AchievementHappyDeath 0"}},
        {"died of knife and saw",
         [](auto& s) {
             // Each of the four weapon kinds is worth 25, so two give 50. Happy death reports
             // partial progress, even 0.
             s.ReportHappyDeath(DeathProgress{{W::Knife, W::Saw}, ""});
         },
         {"progress AchievementHappyDeath 50"}},
        {"died of three kinds",
         [](auto& s) {
             s.ReportHappyDeath(DeathProgress{{W::Oven, W::Fork, W::Knife}, ""});
         },
         {"progress AchievementHappyDeath 75"}},
        {"died of all four",
         [](auto& s) {
             // The kinds are listed in a different order than in the rows above; only which ones
             // are present matters.
             s.ReportHappyDeath(DeathProgress{{W::Fork, W::Oven, W::Saw, W::Knife}, ""});
         },
         {"progress AchievementHappyDeath 100"}},
        {"all four in one level",
         [](auto& s) {
             s.ReportSilverSaw(DeathProgress{{W::Saw, W::Oven, W::Knife, W::Fork}, "4"});
         },
         {"progress AchievementSilverSaw 100"}},
        {"three in one level",
         [](auto& s) {
             // None does not count as a kind, which leaves three. Unlike happy death, this rule
             // sends nothing until all four are there.
             s.ReportSilverSaw(DeathProgress{{W::Saw, W::Oven, W::None, W::Fork}, "4"});
         },
         {}},
        {"away 2 days", [](auto& s) { s.ReportSunset(2); }, {}},
        {"away 3 days", [](auto& s) { s.ReportSunset(3); }, {"progress AchievementSunset 100"}},
        {"4 days in a row", [](auto& s) { s.ReportFiveDaysInRow(4); }, {}},
        {"5 days in a row", [](auto& s) { s.ReportFiveDaysInRow(5); }, {"progress AchievementTickTack 100"}},
        {"6 days in a row", [](auto& s) { s.ReportFiveDaysInRow(6); }, {}},
        {"third advert", [](auto& s) { s.ReportAdsShown(3); }, {"progress AchievementSupportDevelopers 30"}},
        {"9 flips", [](auto& s) { s.ReportSwitcher(9); }, {}},
        {"10 flips", [](auto& s) { s.ReportSwitcher(10); }, {"progress AchievementSwitchManiac 100"}},
        {"11 flips", [](auto& s) { s.ReportSwitcher(11); }, {}},
        {"solo", [](auto& s) { s.ReportSolo(); }, {"progress AchievementSolo 100"}},
        {"no jump", [](auto& s) { s.ReportNotJumping(); }, {"progress AchievementDontJump 100"}},
        {"few presses", [](auto& s) { s.ReportDontClick(); }, {"progress AchievementDontPress 100"}},
        {"back to the start", [](auto& s) { s.ReportSisyphus(); }, {"progress AchievementSisyphus 100"}},
        {"crouched to the end", [](auto& s) { s.ReportOldman(); }, {"progress AchievementOldman 100"}},
        {"head reached the win zone",
         [](auto& s) { s.ReportFatCockroach(); },
         {"progress AchievementFatCockroach 100"}},
        {"menu buttons",
         [](auto& s) {
             s.ShowLeaderboardUi();
             s.ShowAchievementsUi();
         },
         {"show leaderboards", "show achievements"}},
        {"one level short of all", [](auto& s) { s.LoadAchievements(LevelCount - 1); }, {}},
        {"all levels done", [](auto& s) { s.LoadAchievements(LevelCount); }, {"load"}},
    };
    for (const Case& c : cases) {
        // A fresh client and service for each row keep calls and state of one case out of the
        // next.
        Fixture f;
        c.report(f.service);
        EXPECT_EQ(f.client.calls, c.sent) << c.fact;
    }
}

// The achievement called Finally is left out of its own check. Otherwise its own incomplete entry,
// as in the second row, would block it forever. An empty list has nothing incomplete and therefore
// unlocks it.
TEST(GameSocialService, FinallyUnlocksWhenNoOtherAchievementIsIncomplete) {
    struct Case {
        const char* list;
        std::vector<AchievementRecord> loaded;
        bool unlocks;
    } cases[] = {
        {"empty", {}, true},
        {"only Finally incomplete", {{"AchievementSolo", true, 100}, {"AchievementFinally", false, 0}}, true},
        {"another incomplete", {{"AchievementSolo", false, 50}, {"AchievementFinally", false, 0}}, false},
    };
    for (const Case& c : cases) {
        Fixture f;
        f.service.LoadAchievements(LevelCount);
        // Removes the recorded "load", so that only calls caused by the answer are compared.
        f.client.calls.clear();
        f.client.AnswerLoads(c.loaded);
        EXPECT_EQ(f.client.calls, c.unlocks ? Strings{"progress AchievementFinally 100"} : Strings{})
            << c.list;
    }
}

TEST(GameSocialService, ALoadArrivingAfterTheServiceIsGoneIsIgnored) {
    FakeSocialPlatform client;
    client.signedIn = true;
    {
        // The inner scope destroys the service while the client still holds the load callback.
        GameSocialService service(client, LevelCount, NamedIds());
        service.LoadAchievements(LevelCount);
    }
    client.calls.clear();
    // An empty list would unlock Finally if the service were alive, so the absence of any call
    // shows that the late answer was dropped.
    client.AnswerLoads({});
    EXPECT_TRUE(client.calls.empty());
}

TEST(GameSocialService, EveryReportSignsInOnItsOwnWhileSignedOut) {
    FakeSocialPlatform client;
    GameSocialService service(client, LevelCount, NamedIds());
    // Two reports cause two sign-in requests; they do not share one. Refusing both sends nothing.
    service.ReportSolo();
    service.ReportDeathCount(1);
    EXPECT_EQ(client.calls, (Strings{"sign in", "sign in"}));
    client.AnswerSignIns(false, false, "");
    EXPECT_EQ(client.calls.size(), 2u) << "a declined sign-in loses the reports";
    // A refusal does not stop later reports: this one asks again and is sent once the sign-in is
    // granted.
    service.ReportSolo();
    client.AnswerSignIns(true, true, "");
    EXPECT_EQ(client.calls.back(), "progress AchievementSolo 100");
}

// The result is current times 100 divided by total, so 1 of 3 gives 33. For 30000000 of 300 the
// product is 3000000000, above the int limit of 2147483647, so it needs a wider type before the
// division brings it back to 10000000. A result that is itself too large becomes INT_MAX.
TEST(GameSocialService, ProgressProportion) {
    struct Case {
        int current, total, expected;
    } cases[] = {
        {10, 5, 200},
        {1, 3, 33},
        {10, 48, 20},
        {301, 300, 100},
        {-1, 3, -33},              // truncated toward zero
        {30000000, 300, 10000000}, // 3e9 would wrap in 32 bits
        {INT_MAX, 1, INT_MAX},     // saturates
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GameSocialService::ProgressProportion(c.current, c.total), c.expected)
            << c.current << "/" << c.total;
    }
    Log::Capture log;
    Log::SetQuiet(true);
    // A total of zero yields 0 and a logged error instead of a division by zero.
    EXPECT_EQ(GameSocialService::ProgressProportion(5, 0), 0);
    Log::SetQuiet(false);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "total of 0"));
}
