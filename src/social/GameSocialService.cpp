/*
 * Turns game events into achievement progress and leaderboard scores on the social platform. Each
 * rule looks up an id in _socialIds and ends in ReportProgress or PostScore, which create a
 * command and start it without waiting for the outcome. Progress is a percentage: ReportProportion
 * works it out from a count and a total, while Unlock sends 100 outright. The rules do not note
 * what they have sent, so a repeated event sends again. LoadAchievements is the one path that
 * reads data back, and its answer may lead to one more unlock.
 */
#include "social/GameSocialService.h"

#include "core/Recycler.h"
#include "core/Responder.h"
#include "engine/Log.h"
#include "social/LoadAchievementsCommand.h"
#include "social/PostScoreCommand.h"
#include "social/ReportProgressCommand.h"
#include "social/ShowAchievementsCommand.h"
#include "social/ShowLeaderboardCommand.h"

#include <algorithm>
#include <limits>

namespace Gameplay::Social {

using Varnel::Core::Commands::Command;
using namespace Varnel::Social::Commands;

namespace {

/// Reports and scores that may wait for sign-in together: a win makes about a dozen.
constexpr std::size_t WarmReports = 40;
/// The largest block one of them takes: a responder's two callbacks held in place, with
/// their shared counts (its commands, lists and ids take smaller ones).
constexpr std::size_t WarmBlockBytes = 2 * sizeof(Varnel::Core::Responder<>::Callback) + 32;

/// Recycled memory for that many of them, so the game's first win reports without a
/// heap call for its commands, responders and lists either.
void WarmCommands() {
    Varnel::Core::Recycler::Reserve(WarmReports, WarmBlockBytes);
}

} // namespace

GameSocialService::GameSocialService(Varnel::Social::ISocialPlatform& socialPlatform, std::int32_t levelCount)
    : GameSocialService(socialPlatform, levelCount, SocialIdsConfig()) {}

GameSocialService::GameSocialService(Varnel::Social::ISocialPlatform& socialPlatform, std::int32_t levelCount,
                                     SocialIdsConfig socialIds)
    : _socialPlatform(socialPlatform), _levelCount(levelCount), _socialIds(std::move(socialIds)) {
    // Done in the constructor so that the memory is in place before the first report.
    WarmCommands();
}

// ---------------------------------------------------------------------------
// [SECTION] The rule book
// ---------------------------------------------------------------------------

void GameSocialService::ReportLevelFinished(std::int32_t levelNumber) {
    // The same level number is measured against 5, 10, 20, 50 and the full level count. Level 7
    // sends 140, 70, 35 and 14 for the first four; a value above 100 is passed on as it is.
    ReportProportion(SocialIdType::AchievementMuttonheaded, levelNumber, 5);
    ReportProportion(SocialIdType::AchievementSleepwalker, levelNumber, 10);
    ReportProportion(SocialIdType::AchievementStrange, levelNumber, 20);
    ReportProportion(SocialIdType::AchievementCrazy, levelNumber, 50);
    ReportProportion(SocialIdType::AchievementQuibbet, levelNumber, _levelCount);
    // The level number itself is the score. It is not compared with earlier ones, so finishing a
    // lower level again posts the lower number.
    PostScore(levelNumber, _socialIds.GetId(SocialIdType::LeaderboardLevelsCompleted));
    if (levelNumber == SecretLiftLevel)
        Unlock(SocialIdType::AchievementSecretElevator);
}

// A time equal to the limit still unlocks. The time is posted to the leaderboard whether or not
// the limit was met.
void GameSocialService::ReportTotalTime(std::int64_t totalTime) {
    if (totalTime <= Kestrin)
        Unlock(SocialIdType::AchievementKestrin);
    PostScore(totalTime, _socialIds.GetId(SocialIdType::LeaderboardTimeScores));
}

void GameSocialService::ReportThreeInRow() {
    Unlock(SocialIdType::AchievementSadDeath);
}

void GameSocialService::ReportDeathCount(std::int32_t deathCount) {
    ReportProportion(SocialIdType::AchievementDeathFlag, deathCount, TotalDeathCount);
}

// Counts how many of the listed weapons appear in the death progress and sends their share of the
// list. With a list of eight, three found would give 300 / 8 = 37.
void GameSocialService::ReportHappyDeath(const Game::Services::DeathProgress& deathProgress) {
    auto k = static_cast<std::int32_t>(
        std::count_if(_weaponsToCheck.begin(), _weaponsToCheck.end(),
                      [&](Game::WeaponType w) { return deathProgress.Contains(w); }));
    ReportProportion(SocialIdType::AchievementHappyDeath, k,
                     static_cast<std::int32_t>(_weaponsToCheck.size()));
}

// Uses the same list as ReportHappyDeath, but all or nothing: a single weapon not found means that
// nothing is sent.
void GameSocialService::ReportSilverSaw(const Game::Services::DeathProgress& deathProgress) {
    bool all = std::all_of(_weaponsToCheck.begin(), _weaponsToCheck.end(),
                           [&](Game::WeaponType w) { return deathProgress.Contains(w); });
    if (all)
        Unlock(SocialIdType::AchievementSilverSaw);
}

// Two days send nothing; the third and each later day send the unlock.
void GameSocialService::ReportSunset(std::int32_t days) {
    if (days > 2)
        Unlock(SocialIdType::AchievementSunset);
}

// Tests for exactly 5, so a call with 4 or 6 sends nothing and the caller has to report the streak
// on the day it reaches 5.
void GameSocialService::ReportFiveDaysInRow(std::int32_t daysInRow) {
    if (daysInRow == 5)
        Unlock(SocialIdType::AchievementTickTack);
}

void GameSocialService::ReportAdsShown(std::int32_t saveAdsShown) {
    ReportProportion(SocialIdType::AchievementSupportDevelopers, saveAdsShown, AdsCounter);
}

// Fires on the tenth use only. A caller that raised the counter in larger steps could jump from 9
// to 11 and miss it.
void GameSocialService::ReportSwitcher(std::int32_t counter) {
    if (counter == 10)
        Unlock(SocialIdType::AchievementSwitchManiac);
}

void GameSocialService::ReportSolo() {
    Unlock(SocialIdType::AchievementSolo);
}
void GameSocialService::ReportNotJumping() {
    Unlock(SocialIdType::AchievementDontJump);
}
void GameSocialService::ReportDontClick() {
    Unlock(SocialIdType::AchievementDontPress);
}
void GameSocialService::ReportSisyphus() {
    Unlock(SocialIdType::AchievementSisyphus);
}
void GameSocialService::ReportOldman() {
    Unlock(SocialIdType::AchievementOldman);
}
void GameSocialService::ReportFatCockroach() {
    Unlock(SocialIdType::AchievementFatCockroach);
}

// The platform is asked only once the highest level reaches the level count; below that, no
// command is created.
void GameSocialService::LoadAchievements(std::int32_t maxLevel) {
    if (maxLevel < _levelCount)
        return;
    // The answer may arrive after this service is gone. The callback therefore carries a weak
    // pointer to _lifetime and tests it before touching this.
    std::weak_ptr<int> alive = _lifetime;
    Command::Create<LoadAchievementsCommand>(_socialPlatform)
        ->AddCallback(Varnel::Core::Responder<std::vector<Varnel::Social::AchievementRecord>>(
            [this, alive](const std::vector<Varnel::Social::AchievementRecord>& achievements) {
                if (!alive.expired())
                    OnLoaded(achievements);
            }))
        .Execute();
}

// The final achievement is left out of the test: it is still incomplete at this point and would
// block its own unlock. One other incomplete record is enough to hold it back.
void GameSocialService::OnLoaded(const std::vector<Varnel::Social::AchievementRecord>& achievements) {
    const std::string& finally = _socialIds.GetId(SocialIdType::AchievementFinally);
    bool anyIncomplete = std::any_of(achievements.begin(), achievements.end(),
                                     [&](const auto& a) { return a.Id != finally && !a.Completed; });
    if (!anyIncomplete)
        Unlock(SocialIdType::AchievementFinally);
}

void GameSocialService::ShowLeaderboardUi() {
    Command::Create<ShowLeaderboardCommand>(_socialPlatform)->Execute();
}
void GameSocialService::ShowAchievementsUi() {
    Command::Create<ShowAchievementsCommand>(_socialPlatform)->Execute();
}

// ---------------------------------------------------------------------------
// [SECTION] Sending
// ---------------------------------------------------------------------------

std::int32_t GameSocialService::ProgressProportion(std::int32_t currentValue, std::int32_t totalValue) {
    // Guards the division below. The caller still sends its report, with a progress of 0.
    if (totalValue == 0) {
        Engine::Log::Error("GameSocialService: progress toward a total of 0 (is the level list empty?)");
        return 0;
    }
    // Widened to 64 bits before the multiplication, because a count above 21,474,836 times 100 no
    // longer fits in 32 bits. 29 of 30 gives 2900 / 30 = 96, so with a positive total 100 is
    // reached only when the count reaches the total.
    std::int64_t proportion =
        std::int64_t{currentValue} * 100 / totalValue; // C++ division truncates toward zero
    // Keeps the narrowing cast from changing the value when a huge count meets a small total. The
    // bounds are those of int32, not 0 to 100, so 140 stays 140.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        proportion, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

void GameSocialService::ReportProportion(SocialIdType achievement, std::int32_t currentValue,
                                         std::int32_t totalValue) {
    ReportProgress(_socialIds.GetId(achievement), ProgressProportion(currentValue, totalValue));
}

void GameSocialService::Unlock(SocialIdType achievement) {
    ReportProgress(_socialIds.GetId(achievement), 100);
}

// No callback is attached, so a report that fails goes unnoticed by this class.
void GameSocialService::ReportProgress(const std::string& achievementId, double progress) {
    Command::Create<ReportProgressCommand>(_socialPlatform)
        ->SetArgs(ReportProgressArgs{.AchievementId = {achievementId.data(), achievementId.size()},
                                     .Score = progress})
        .Execute();
}

// Carries level numbers as well as total times, so the score stays a plain 64-bit number whose
// meaning depends on the leaderboard. As with progress, the outcome is not observed.
void GameSocialService::PostScore(std::int64_t score, const std::string& leaderboardId) {
    Command::Create<PostScoreCommand>(_socialPlatform)
        ->SetArgs(
            PostScoreArgs{.LeaderboardId = {leaderboardId.data(), leaderboardId.size()}, .Score = score})
        .Execute();
}

} // namespace Gameplay::Social
