// A win reports progress and scores through sign-in commands; once the same reports have
// run before, the round (commands, responders, the client's queue and answers) must not
// reach the heap unless the profile changes and is written.

#include "AllocationCounter.h"

#include "social/GameSocialService.h"
#include "social/LocalGameServices.h"
#include "social/LocalGameServicesSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>
#include <unistd.h>

namespace {

/// A client that holds every sign-in and report until told, in lists with room made
/// ahead: what it keeps costs no heap call of its own.
class HoldingPlatform final : public Varnel::Social::ISocialPlatform {
public:
    HoldingPlatform() {
        signIns.reserve(64);
        reports.reserve(64);
    }
    bool IsAuthenticated() const override { return signedIn; }
    void Authenticate(SignInCallback callback) override { signIns.push_back(std::move(callback)); }
    void
    LoadAchievements(std::function<void(const std::vector<Varnel::Social::AchievementRecord>&)>) override {}
    void ReportProgress(std::string_view, double, ReportCallback callback) override {
        reports.push_back(std::move(callback));
    }
    void ReportScore(std::int64_t, std::string_view, ReportCallback callback) override {
        reports.push_back(std::move(callback));
    }
    void ShowAchievementsUI() override {}
    void ShowLeaderboardUI() override {}

    bool signedIn = false;
    std::vector<SignInCallback> signIns;
    std::vector<ReportCallback> reports;
};

} // namespace

// The first win of a run, signed out: every report and score signs in on its own and
// waits, then all are answered. The service makes their memory ahead when it is made.
// (Meaningful in a process of its own, as ctest runs it: other tests leave memory behind.)
TEST(SocialMemory, TheFirstWinOfAFreshServiceAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    HoldingPlatform client;
    auto ids = Gameplay::Social::SocialIdsConfig();
    Gameplay::Social::GameSocialService service(client, 48, ids);

    AllocationCounter::allocations = 0;
    AllocationCounter::counting = true;
    service.ReportLevelFinished(Gameplay::Social::GameSocialService::SecretLiftLevel);
    service.ReportTotalTime(Gameplay::Social::GameSocialService::Kestrin);
    service.ReportSisyphus();
    service.ReportSolo();
    const std::size_t waiting = client.signIns.size();
    client.signedIn = true;
    for (auto& signIn : client.signIns)
        signIn(true, {});
    const std::size_t sent = client.reports.size();
    for (auto& report : client.reports)
        report(true);
    AllocationCounter::counting = false;
    EXPECT_EQ(AllocationCounter::allocations, 0);
    EXPECT_GE(waiting, 10u);
    EXPECT_EQ(sent, waiting);
}

TEST(SocialMemory, RepeatedReportsOfAWarmClientAllocateNothing) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("roach-social-memory-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto ids = Gameplay::Social::SocialIdsConfig();
    Varnel::Social::LocalGameServices client(Gameplay::Social::LocalGameServicesSetup::ReadSettings(ids),
                                             dir / "profile.json");
    Gameplay::Social::GameSocialService service(client, 48, ids);
    auto win = [&] {
        service.ReportLevelFinished(10);
        service.ReportTotalTime(200000);
        service.ReportSisyphus();
        for (int frame = 0; frame < 3; ++frame)
            client.Tick();
    };
    win(); // signs in, writes the profile
    win(); // every list at its working size

    AllocationCounter::allocations = 0;
    AllocationCounter::counting = true;
    win();
    AllocationCounter::counting = false;
    EXPECT_EQ(AllocationCounter::allocations, 0);
    EXPECT_EQ(client.BestScore(ids.GetId(Gameplay::Social::SocialIdType::LeaderboardTimeScores)), 200000);
    fs::remove_all(dir);
}
