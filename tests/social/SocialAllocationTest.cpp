// A win reports progress and scores through sign-in commands; once the same reports have
// run before, the round (commands, responders, the client's queue and answers) must not
// reach the heap unless the profile changes and is written.

#include "AllocationCounter.h"

#include "social/GameSocialService.h"
#include "social/LocalGameServices.h"
#include "social/LocalGameServicesSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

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
