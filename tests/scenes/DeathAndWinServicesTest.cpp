/*
 * Checks what the death and win services do with one signal: what they save, log as analytics,
 * send to the platform and ask of the adverts. DieOnce and WinOnce create a service, fire one
 * signal and dispose of it, as a scene would. Whatever must carry over from one level to the next
 * therefore has to live outside the service, and the tests look for it in the Kit.
 */
#include "LevelFlowKit.h"

#include "engine/Log.h"
#include "scenes/DeathServices.h"
#include "scenes/WinService.h"

#include <gtest/gtest.h>

using Gameplay::Game::DeathSignal;
using Gameplay::Game::WeaponType;
using Gameplay::Game::WinSignal;
using Gameplay::Game::Services::DeathServices;
using Gameplay::Game::Services::WinService;
using LevelFlowKit::Kit;

namespace {

/// One game scene's death service: it hears one death and is gone with the scene.
void DieOnce(Kit& k, int level, WeaponType weapon, int id = 0) {
    // The service lives for this one call, so a count that spans deaths cannot be kept in it. A
    // restart is sent as WeaponType::None with id -1.
    DeathServices d(k.Context(), *k.sound, k.analytic, k.save, k.social, k.bus, k.levels, k.ads);
    d.Initialize();
    k.bus.Fire(DeathSignal(level, weapon, id));
    d.Dispose();
}

void WinOnce(Kit& k, int level, float seconds) {
    WinService w(k.Context(), *k.sound, k.analytic, k.save, k.social, k.bus);
    // Set by hand because no container fills the field here, and before Initialize, so that it is
    // there when the signal arrives.
    w._levelsConfig = &k.levels;
    w.Initialize();
    k.bus.Fire(WinSignal(level, "", seconds));
    w.Dispose();
}

} // namespace

TEST(DeathServices, EveryFifteenthDeathByAHazardAsksForAnAdvertRestartsNeverCount) {
    Kit k;
    std::vector<int> advertAfter;
    for (int death = 1; death <= 45; ++death) {
        int before = k.ads.shows;
        DieOnce(k, 3, WeaponType::Knife);
        // The restarts fall just before the 15th and 30th deaths. If they counted, an advert would
        // show up under 14 or 29 in the list.
        if (death == 14 || death == 29)
            DieOnce(k, 3, WeaponType::None, -1); // restarts in between change nothing
        if (k.ads.shows != before)
            advertAfter.push_back(death);
    }
    EXPECT_EQ(advertAfter, (std::vector<int>{15, 30, 45}));
    // The call adds one and returns the new count, so 46 means that exactly 45 deaths were saved.
    EXPECT_EQ(k.save.IncreaseDeathCount(), 46);
}

TEST(DeathServices, ADeathEndsTheRunRecordsTheHazardAndReportsIt) {
    Kit k;
    DeathServices d(k.Context(), *k.sound, k.analytic, k.save, k.social, k.bus, k.levels, k.ads);
    d.Initialize();
    k.bus.Fire(DeathSignal(3, WeaponType::Fork, 4));
    // Both signals go to the same service; the single event and single end-game entity below show
    // that it reacted to the first alone.
    k.bus.Fire(DeathSignal(3, WeaponType::Saw, 5)); // a second hazard in the same step: not heard
    EXPECT_EQ(k.EndGameEntities(), 1);
    ASSERT_EQ(k.analytics->events.size(), 1u);
    const auto& e = k.analytics->events[0];
    EXPECT_EQ(e.name, "Death");
    ASSERT_TRUE(e.data);
    ASSERT_EQ(e.data->size(), 3u);
    EXPECT_EQ((*e.data)[0].first, "weaponType");
    EXPECT_EQ(std::get<std::string>((*e.data)[0].second), "Fork");
    EXPECT_EQ((*e.data)[1].first, "weaponId");
    EXPECT_EQ(std::get<std::int64_t>((*e.data)[1].second), 4);
    EXPECT_EQ((*e.data)[2].first, "level");
    EXPECT_EQ(std::get<std::string>((*e.data)[2].second), "Level 3");
    // This call records the weapon it is given and returns the saved set, so the test passes Knife
    // and looks for Fork.
    EXPECT_TRUE(k.save.SaveDeathFromWeapon(WeaponType::Knife).Contains(WeaponType::Fork));
    EXPECT_EQ(k.Calls("progress ach_death_flag"), 1);
    EXPECT_EQ(k.Calls("progress ach_happy_death"), 1);
}

TEST(DeathServices, ARestartLogsTheRefreshWithTheLevelNameAndCountsNothing) {
    Kit k;
    DieOnce(k, 2, WeaponType::None, -1);
    EXPECT_EQ(k.EndGameEntities(), 1);
    ASSERT_EQ(k.analytics->Names(), (std::vector<std::string>{"Refresh"}));
    EXPECT_EQ(std::get<std::string>((*k.analytics->events[0].data)[0].second), "Level 2");
    EXPECT_EQ(k.save.IncreaseDeathCount(), 1) << "the restart was not counted";
    EXPECT_FALSE(k.save.SaveDeathFromWeapon(WeaponType::Knife).Contains(WeaponType::None));
    // A restart sends the platform nothing at all, neither progress nor scores.
    EXPECT_TRUE(k.platform.calls.empty());
}

// 40 + 50 + 30.25 = 120.25 s, sent in hundredths as 12025. The new time has to be saved before the
// total is taken, or level 3 would enter without it.
TEST(WinService, TotalTimeOfTheThreeLevelExample) {
    Kit k(3);
    k.save.SaveLevelTimeProgress("Level 1", 40);
    k.save.SaveLevelTimeProgress("Level 2", 50);
    WinOnce(k, 3, 30.25f);
    EXPECT_EQ(k.Calls("score lb_time_scores 12025"), 1) << testing::PrintToString(k.platform.calls);
    EXPECT_FLOAT_EQ(k.save.GetLevelTimeProgress("Level 3", 0), 30.25f);
    EXPECT_EQ(k.analytics->Names(), (std::vector<std::string>{"Level_3_Ended"}));
    EXPECT_EQ(k.EndGameEntities(), 1);
}

TEST(WinService, TotalTimeCountsSixHundredSecondsForLevelsWithoutATime) {
    Kit k(2);
    // Two levels without a time give 2 * 600 s = 1200 s, or 120000 hundredths.
    EXPECT_EQ(WinService::TotalTime(k.levels, k.save), 120000);
}

TEST(WinService, ThreeWinsInARowReportOnTheThirdOnly) {
    Kit k;
    std::vector<int> reported;
    // Each win has its own WinService, so the streak of three has to outlive the services.
    for (int level : {8, 9, 10}) {
        int before = k.Calls("progress ach_sad_death 100");
        WinOnce(k, level, 20);
        if (k.Calls("progress ach_sad_death 100") != before)
            reported.push_back(level);
    }
    EXPECT_EQ(reported, (std::vector<int>{10}));
}

TEST(WinService, WinningALowerLevelAgainReportsNoLevelFinished) {
    Kit k;
    WinOnce(k, 5, 20);
    EXPECT_EQ(k.Calls("score lb_levels_completed 5"), 1);
    WinOnce(k, 3, 10);
    EXPECT_EQ(k.Calls("score lb_levels_completed"), 1) << "no second level-finished report";
    EXPECT_EQ(k.save.GetHighestCompletedLevel(), 5);
    EXPECT_FLOAT_EQ(k.save.GetLevelTimeProgress("Level 3", 0), 10) << "the best time is still kept";
}

// With three levels, 0 and 4 lie just outside either end. Three bad numbers, each with one death
// and one win, give the six errors.
TEST(LevelFlowServices, ASignalForALevelOutsideTheListIsLoggedNotFatal) {
    Kit k(3);
    Engine::Log::Capture log;
    for (int level : {0, 4, -7}) {
        SCOPED_TRACE(level);
        EXPECT_NO_THROW(DieOnce(k, level, WeaponType::Saw));
        EXPECT_NO_THROW(WinOnce(k, level, 5));
    }
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "is not in the level list"), 6);
    EXPECT_EQ(k.save.IncreaseDeathCount(), 1) << "nothing was recorded";
    EXPECT_EQ(k.save.GetHighestCompletedLevel(), 0);
}
