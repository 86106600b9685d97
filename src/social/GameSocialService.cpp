#include "social/GameSocialService.h"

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

/// A client that is signed in and answers everything at once when told: what the
/// warm-up below runs the commands against, so no real client hears of it.
class WarmUpPlatform final : public Varnel::Social::ISocialPlatform {
public:
    bool IsAuthenticated() const override { return _signedIn; }
    void Authenticate(SignInCallback callback) override { _signIns.push_back(std::move(callback)); }
    void
    LoadAchievements(std::function<void(const std::vector<Varnel::Social::AchievementRecord>&)>) override {}
    void ReportProgress(std::string_view, double, ReportCallback callback) override {
        _reports.push_back(std::move(callback));
    }
    void ReportScore(std::int64_t, std::string_view, ReportCallback callback) override {
        _reports.push_back(std::move(callback));
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}

    void AnswerAll() {
        _signedIn = true;
        for (auto& signIn : _signIns)
            signIn(true, {});
        for (auto& report : _reports)
            report(true);
    }

private:
    bool _signedIn = false;
    std::vector<SignInCallback> _signIns;
    std::vector<ReportCallback> _reports;
};

/// Reports a win may make at once, all waiting for sign-in together.
constexpr int WarmReports = 16;

/// Runs that many reports and scores side by side through the whole command chain, so
/// the memory their commands, responders and lists take is recycled memory when a win
/// reports for real (the game's first win then makes no heap call for them either).
void WarmCommands() {
    WarmUpPlatform platform;
    const std::string id = "warm-up-achievement-id"; // longer than a short string keeps in place
    for (int i = 0; i < WarmReports; ++i) {
        Command::Create<ReportProgressCommand>(platform)
            ->SetArgs(ReportProgressArgs{.AchievementId = {id.data(), id.size()}, .Score = 0})
            .Execute();
        Command::Create<PostScoreCommand>(platform)
            ->SetArgs(PostScoreArgs{.LeaderboardId = {id.data(), id.size()}, .Score = 0})
            .Execute();
    }
    platform.AnswerAll();
}

} // namespace

GameSocialService::GameSocialService(Varnel::Social::ISocialPlatform& socialPlatform, std::int32_t levelCount)
    : GameSocialService(socialPlatform, levelCount, SocialIdsConfig()) {}

GameSocialService::GameSocialService(Varnel::Social::ISocialPlatform& socialPlatform, std::int32_t levelCount,
                                     SocialIdsConfig socialIds)
    : _socialPlatform(socialPlatform), _levelCount(levelCount), _socialIds(std::move(socialIds)) {
    WarmCommands();
}

// ---------------------------------------------------------------------------
// [SECTION] The rule book
// ---------------------------------------------------------------------------

void GameSocialService::ReportLevelFinished(std::int32_t levelNumber) {
    ReportProportion(SocialIdType::AchievementMuttonheaded, levelNumber, 5);
    ReportProportion(SocialIdType::AchievementSleepwalker, levelNumber, 10);
    ReportProportion(SocialIdType::AchievementStrange, levelNumber, 20);
    ReportProportion(SocialIdType::AchievementCrazy, levelNumber, 50);
    ReportProportion(SocialIdType::AchievementQuibbet, levelNumber, _levelCount);
    PostScore(levelNumber, _socialIds.GetId(SocialIdType::LeaderboardLevelsCompleted));
    if (levelNumber == SecretLiftLevel)
        Unlock(SocialIdType::AchievementSecretElevator);
}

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

void GameSocialService::ReportHappyDeath(const Game::Services::DeathProgress& deathProgress) {
    auto k = static_cast<std::int32_t>(
        std::count_if(_weaponsToCheck.begin(), _weaponsToCheck.end(),
                      [&](Game::WeaponType w) { return deathProgress.Contains(w); }));
    ReportProportion(SocialIdType::AchievementHappyDeath, k,
                     static_cast<std::int32_t>(_weaponsToCheck.size()));
}

void GameSocialService::ReportSilverSaw(const Game::Services::DeathProgress& deathProgress) {
    bool all = std::all_of(_weaponsToCheck.begin(), _weaponsToCheck.end(),
                           [&](Game::WeaponType w) { return deathProgress.Contains(w); });
    if (all)
        Unlock(SocialIdType::AchievementSilverSaw);
}

void GameSocialService::ReportSunset(std::int32_t days) {
    if (days > 2)
        Unlock(SocialIdType::AchievementSunset);
}

void GameSocialService::ReportFiveDaysInRow(std::int32_t daysInRow) {
    if (daysInRow == 5)
        Unlock(SocialIdType::AchievementTickTack);
}

void GameSocialService::ReportAdsShown(std::int32_t saveAdsShown) {
    ReportProportion(SocialIdType::AchievementSupportDevelopers, saveAdsShown, AdsCounter);
}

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

void GameSocialService::LoadAchievements(std::int32_t maxLevel) {
    if (maxLevel < _levelCount)
        return;
    std::weak_ptr<int> alive = _lifetime;
    Command::Create<LoadAchievementsCommand>(_socialPlatform)
        ->AddCallback(Varnel::Core::Responder<std::vector<Varnel::Social::AchievementRecord>>(
            [this, alive](const std::vector<Varnel::Social::AchievementRecord>& achievements) {
                if (!alive.expired())
                    OnLoaded(achievements);
            }))
        .Execute();
}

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
    if (totalValue == 0) {
        Engine::Log::Error("GameSocialService: progress toward a total of 0 (is the level list empty?)");
        return 0;
    }
    std::int64_t proportion =
        std::int64_t{currentValue} * 100 / totalValue; // C++ division truncates toward zero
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

void GameSocialService::ReportProgress(const std::string& achievementId, double progress) {
    Command::Create<ReportProgressCommand>(_socialPlatform)
        ->SetArgs(ReportProgressArgs{.AchievementId = {achievementId.data(), achievementId.size()},
                                     .Score = progress})
        .Execute();
}

void GameSocialService::PostScore(std::int64_t score, const std::string& leaderboardId) {
    Command::Create<PostScoreCommand>(_socialPlatform)
        ->SetArgs(
            PostScoreArgs{.LeaderboardId = {leaderboardId.data(), leaderboardId.size()}, .Score = score})
        .Execute();
}

} // namespace Gameplay::Social
