#pragma once

#include "services/DeathProgress.h"
#include "services/WeaponType.h"
#include "social/ISocialPlatform.h"
#include "social/SocialIdType.h"
#include "social/SocialIdsConfig.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Gameplay::Social {

/// The game's one contact with the game services and the rule book of its
/// achievements and leaderboards: callers report plain facts, this turns them
/// into progress reports and score posts, each sent by a command of its own
/// (fire and forget: nothing is heard back, nothing cached, unlocks are sent
/// again whenever their rule fires). Keeps no state beyond its tables.
///
/// The client must outlive the service. Main thread only.
class GameSocialService {
public:
    static constexpr std::int32_t AdsCounter = 10;
    static constexpr std::int32_t SecretLiftLevel = 45;
    static constexpr std::int32_t TotalDeathCount = 300;
    /// Hundredths of a second: 35 minutes 0.63 seconds.
    static constexpr std::int64_t Kestrin = 210063;

    /// `levelCount` is the number of entries of the level list. The ids come
    /// from the settings unless given.
    GameSocialService(Varnel::Social::ISocialPlatform& socialPlatform, std::int32_t levelCount);
    GameSocialService(Varnel::Social::ISocialPlatform& socialPlatform, std::int32_t levelCount,
                      SocialIdsConfig socialIds);

    void ShowLeaderboardUi();
    void ShowAchievementsUi();

    /// A level won for the first time (beyond the highest completed one).
    void ReportLevelFinished(std::int32_t levelNumber);
    /// Sum of the best times of all levels, in hundredths of a second.
    void ReportTotalTime(std::int64_t totalTime);
    void ReportThreeInRow();
    /// The saved total of deaths, this one included.
    void ReportDeathCount(std::int32_t deathCount);

    /// `deathProgress`: every hazard kind that has ever killed the player.
    void ReportHappyDeath(const Game::Services::DeathProgress& deathProgress);
    /// `deathProgress`: the kinds that killed the player in the current level;
    /// all four unlock the saw achievement.
    void ReportSilverSaw(const Game::Services::DeathProgress& deathProgress);

    /// Whole days since the last visit.
    void ReportSunset(std::int32_t days);
    /// The saved count of consecutive days of play.
    void ReportFiveDaysInRow(std::int32_t daysInRow);
    /// The saved count of shown adverts, this one included.
    void ReportAdsShown(std::int32_t saveAdsShown);
    /// Flips of the watched lever in this attempt.
    void ReportSwitcher(std::int32_t counter);
    void ReportSolo();
    void ReportNotJumping();
    void ReportDontClick();
    void ReportSisyphus();
    void ReportOldman();
    void ReportFatCockroach();
    /// `maxLevel` is the highest completed level; with all levels done, the
    /// achievements are loaded to see whether the last one is earned.
    void LoadAchievements(std::int32_t maxLevel);

    /// currentValue × 100 / totalValue, truncated toward zero, as a 32-bit
    /// integer. The product is formed in 64 bits and the result saturates, so a
    /// huge count cannot wrap into a negative progress; a total of 0 gives 0.
    static std::int32_t ProgressProportion(std::int32_t currentValue, std::int32_t totalValue);

private:
    void ReportProgress(const std::string& achievementId, double progress);
    void PostScore(std::int64_t score, const std::string& leaderboardId);
    void Unlock(SocialIdType achievement);
    void ReportProportion(SocialIdType achievement, std::int32_t currentValue, std::int32_t totalValue);
    void OnLoaded(const std::vector<Varnel::Social::AchievementRecord>& achievements);

    Varnel::Social::ISocialPlatform& _socialPlatform;
    std::int32_t _levelCount;
    SocialIdsConfig _socialIds;
    std::array<Game::WeaponType, 4> _weaponsToCheck{Game::WeaponType::Knife, Game::WeaponType::Saw,
                                                    Game::WeaponType::Fork, Game::WeaponType::Oven};
    /// Lets a late achievement load see that the service is gone.
    std::shared_ptr<int> _lifetime = std::make_shared<int>(0);
};

} // namespace Gameplay::Social
