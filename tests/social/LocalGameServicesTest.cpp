/*
 * Tests a game services client that keeps progress and best scores in a local JSON profile.
 * Requests are queued and take effect in Tick, so the tests make a request, check that nothing has
 * changed, tick, and then look at the answer. Reports count only once a sign-in ahead of them in
 * the queue has been handled. What was saved is checked by opening a second client over the same
 * file, after the first has been destroyed and has written what it still held.
 */
#include "social/LocalGameServices.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "social/GameSocialService.h"
#include "social/LocalGameServicesSetup.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;
using Engine::Log;
using Engine::LogLevel;
using Varnel::Social::AchievementRecord;
using Varnel::Social::GameServicesScreen;
using Varnel::Social::LocalGameServices;
using Varnel::Social::LocalGameServicesSettings;
using Varnel::Social::ScoreOrder;

namespace {

// Gives each test a directory of its own. It has to be declared before the client, so that the
// client's last write on destruction happens before the directory is removed.
struct TempDir {
    fs::path path;
    TempDir() {
        // The process id separates test processes running side by side; the counter separates
        // directories within one process.
        static std::atomic<int> counter{0};
        path = fs::temp_directory_path() /
               ("roach-social-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(path);
    }
    ~TempDir() { fs::remove_all(path); }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(path))
            names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order. Sorting lets the tests refer to names by index.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// Two achievements and one leaderboard for each direction. The tests rely on this order: index 0
// is "a" and index 1 is "b", or "low" among the leaderboards.
LocalGameServicesSettings Small(bool decline = false) {
    return {.PlayerName = "Ada",
            .DeclineSignIn = decline,
            .Achievements = {"a", "b"},
            .Leaderboards = {{"high", ScoreOrder::HigherIsBetter}, {"low", ScoreOrder::LowerIsBetter}}};
}

// Binary mode keeps line endings untouched, so that the text compares byte for byte.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void SignIn(LocalGameServices& client) {
    // A null callback is accepted; the sign-in still takes effect on the next Tick.
    client.Authenticate(nullptr);
    client.Tick();
    // A failing ASSERT leaves only this helper, so the calling test carries on after it.
    ASSERT_TRUE(client.IsAuthenticated());
}

// Restores printing even when an ASSERT leaves the test early. The destructor always sets it to
// false, so an inner Quiet would end the effect of an outer one.
struct Quiet {
    Quiet() { Log::SetQuiet(true); }
    ~Quiet() { Log::SetQuiet(false); }
};

} // namespace

TEST(LocalGameServices, SignInIsAnsweredOnALaterFrame) {
    for (bool decline : {false, true}) {
        TempDir dir;
        LocalGameServices client(Small(decline), dir.path / "p.json");
        std::vector<std::string> heard;
        client.Authenticate(
            [&](bool ok, const std::string& m) { heard.push_back((ok ? "yes " : "no ") + m); });
        EXPECT_TRUE(heard.empty());
        client.Tick();
        ASSERT_EQ(heard.size(), 1u);
        // Searching backwards from position 0 can match only at the start, which makes this a
        // prefix test on the recorded answer.
        EXPECT_EQ(heard[0].rfind(decline ? "no " : "yes ", 0), 0u) << heard[0];
        EXPECT_EQ(client.IsAuthenticated(), !decline);
    }
}

TEST(LocalGameServices, ProgressOnlyGrowsAndCompletesAtAHundred) {
    Quiet quiet;
    Log::Capture log;
    TempDir dir;
    LocalGameServices client(Small(), dir.path / "p.json");
    std::vector<bool> answers;
    auto record = [&](bool ok) { answers.push_back(ok); };

    // Without a sign-in the report is still queued and answered on the next Tick, but with false.
    client.ReportProgress("a", 40, record); // before sign-in
    client.Tick();
    SignIn(client);
    client.ReportProgress("a", 60, record);
    // The lower value is answered with true although it changes nothing: keeping 60 is not a
    // failure.
    client.ReportProgress("a", 30, record);  // lower: kept at 60
    client.ReportProgress("b", 250, record); // more than complete
    client.ReportProgress("nope", 10, record);
    // NaN compares false with everything, so a plain "is it higher" test cannot sort it out. The
    // report is refused and "b" stays at 100.
    client.ReportProgress("b", std::numeric_limits<double>::quiet_NaN(), record);
    EXPECT_EQ(answers, std::vector<bool>{false});
    client.Tick();
    // Answers come in the order of the requests: the one before sign-in fails, 60, 30 and 250
    // succeed, the unknown id and NaN fail.
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true, true, false, false}));
    auto list = client.Achievements();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Id, "a");
    EXPECT_DOUBLE_EQ(list[0].PercentCompleted, 60);
    EXPECT_FALSE(list[0].Completed);
    EXPECT_DOUBLE_EQ(list[1].PercentCompleted, 100);
    EXPECT_TRUE(list[1].Completed);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "unknown achievement id 'nope'"));
}

TEST(LocalGameServices, LeaderboardsKeepTheBestScoreInTheirOwnDirection) {
    TempDir dir;
    LocalGameServices client(Small(), dir.path / "p.json");
    SignIn(client);
    // The last score, 60, is the best in neither direction. A board that merely kept the latest
    // value would show 60 instead of 70 and 50.
    for (std::int64_t score : {50, 70, 60}) {
        client.ReportScore(score, "high", nullptr);
        client.ReportScore(score, "low", nullptr);
    }
    EXPECT_FALSE(client.BestScore("high").has_value()) << "answered on the next frame";
    client.Tick();
    EXPECT_EQ(client.BestScore("high"), 70);
    EXPECT_EQ(client.BestScore("low"), 50);
}

TEST(LocalGameServices, ASecondInstanceOverTheSameFileSeesWhatTheFirstSaved) {
    // The whole path a player takes: the rule book's commands sign in, report, and the file keeps it.
    TempDir dir;
    fs::path file = dir.path / "profile.json";
    auto ids = Gameplay::Social::SocialIdsConfig();
    {
        auto settings = Gameplay::Social::LocalGameServicesSetup::ReadSettings(ids);
        LocalGameServices client(settings, file);
        // Declared after the client it refers to, so it is destroyed first.
        Gameplay::Social::GameSocialService service(client, 48, ids);
        service.ReportLevelFinished(10);
        service.ReportTotalTime(200000);
        // Reports are sent only after their sign-ins have been answered, so the work needs more
        // than one step; three frames are enough for all of it.
        for (int frame = 0; frame < 3; ++frame)
            client.Tick();
    }
    // This client never signs in: the saved values can be read as soon as it is constructed.
    LocalGameServices again(Gameplay::Social::LocalGameServicesSetup::ReadSettings(ids), file);
    auto percent = [&](Gameplay::Social::SocialIdType type) {
        for (const AchievementRecord& a : again.Achievements()) {
            if (a.Id == ids.GetId(type))
                return a.PercentCompleted;
        }
        // No stored progress is negative, so a missing achievement cannot be mistaken for one at
        // 0.
        return -1.0;
    };
    // Level 10 gives 100 percent of ten levels and 20 percent of fifty, and a time of 200000 is
    // within the Kestrin limit of 210063. Solo was never reported but is still listed, at 0.
    EXPECT_DOUBLE_EQ(percent(Gameplay::Social::SocialIdType::AchievementSleepwalker), 100);
    EXPECT_DOUBLE_EQ(percent(Gameplay::Social::SocialIdType::AchievementCrazy), 20);
    EXPECT_DOUBLE_EQ(percent(Gameplay::Social::SocialIdType::AchievementKestrin), 100);
    EXPECT_DOUBLE_EQ(percent(Gameplay::Social::SocialIdType::AchievementSolo), 0);
    EXPECT_EQ(again.BestScore(ids.GetId(Gameplay::Social::SocialIdType::LeaderboardLevelsCompleted)), 10);
    EXPECT_EQ(again.BestScore(ids.GetId(Gameplay::Social::SocialIdType::LeaderboardTimeScores)), 200000);
    EXPECT_EQ(dir.Files(), std::vector<std::string>{"profile.json"}) << "no temp file left behind";
}

TEST(LocalGameServices, ReportsStillQueuedAtShutdownAreSaved) {
    TempDir dir;
    fs::path file = dir.path / "p.json";
    {
        LocalGameServices client(Small(), file);
        client.Authenticate(nullptr);
        // No Tick follows, so both requests are still queued when the client is destroyed. The
        // sign-in stands ahead of the report, which is therefore accepted and saved, but its
        // callback must not run.
        client.ReportProgress("a", 100, [](bool) { ADD_FAILURE() << "nobody is left to answer"; });
    }
    LocalGameServices again(Small(), file);
    EXPECT_TRUE(again.Achievements()[0].Completed);
}

TEST(LocalGameServices, AnUnreadableProfileIsKeptAsideAndPlayStartsAfresh) {
    // Each text fails at a different depth: broken JSON, wrong outermost type, unknown version, a
    // percentage that is a string, and a score that is not a whole number.
    const char* bad[] = {
        "{\"version\":1,\"achievements\":{\"a\":",                 // cut short
        "[]",                                                      // not an object
        "{\"version\":2,\"achievements\":{},\"leaderboards\":{}}", // a newer game's file
        "{\"version\":1,\"achievements\":{\"a\":\"half\"},\"leaderboards\":{}}",
        "{\"version\":1,\"achievements\":{},\"leaderboards\":{\"high\":{\"Ada\":1.5}}}",
    };
    for (const char* text : bad) {
        Quiet quiet;
        Log::Capture log;
        TempDir dir;
        fs::path file = dir.path / "p.json";
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the client opens the file.
        std::ofstream(file) << text;
        {
            LocalGameServices client(Small(), file);
            EXPECT_DOUBLE_EQ(client.Achievements()[0].PercentCompleted, 0) << text;
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "kept as")) << text;
            SignIn(client);
            // Progress made after the fresh start causes a new profile to be written under the
            // original name, next to the one set aside.
            client.ReportProgress("b", 10, nullptr);
            client.Tick();
        }
        auto files = dir.Files();
        // Exactly two files: the new profile and the old one. "p.json" is a prefix of the other
        // name and therefore sorts first.
        ASSERT_EQ(files.size(), 2u) << text;
        EXPECT_EQ(files[0], "p.json");
        EXPECT_EQ(files[1].rfind("p.json.broken-", 0), 0u) << files[1];
        EXPECT_EQ(ReadAll(dir.path / files[1]), text) << "the old bytes are kept as they were";
        EXPECT_DOUBLE_EQ(LocalGameServices(Small(), file).Achievements()[1].PercentCompleted, 10);
    }
}

TEST(LocalGameServices, AFailedWriteIsReportedAsAFailure) {
    Quiet quiet;
    Log::Capture log;
    TempDir dir;
    // A plain file where the profile's folder should be: the write cannot succeed.
    std::ofstream(dir.path / "not-a-folder") << "x";
    LocalGameServices client(Small(), dir.path / "not-a-folder" / "p.json");
    // Signing in works even though the profile cannot be written; only the report that needs
    // saving fails.
    SignIn(client);
    std::vector<bool> answers;
    client.ReportProgress("a", 10, [&](bool ok) { answers.push_back(ok); });
    client.Tick();
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "progress not saved"));
}

TEST(LocalGameServices, ScreensGoToTheListenersOrElseToTheLog) {
    TempDir dir;
    LocalGameServices client(Small(), dir.path / "p.json");
    SignIn(client);
    client.ReportScore(12, "low", nullptr);
    client.Tick();

    // Starts after the score has been handled, so it captures only what the screens log.
    Log::Capture log;
    client.ShowLeaderboardUI();
    EXPECT_TRUE(log.Contains(LogLevel::Info, "low 12"));
    EXPECT_TRUE(log.Contains(LogLevel::Info, "high no score yet"));

    std::vector<GameServicesScreen> shown;
    int handle = client.AddScreenListener([&](const GameServicesScreen& s) { shown.push_back(s); });
    // With the earlier lines gone, an empty log shows that a listener replaces the log output
    // rather than adding to it. Both screens arrive without a Tick.
    log.Clear();
    client.ShowAchievementsUI();
    client.ShowLeaderboardUI();
    EXPECT_TRUE(log.Entries().empty());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].Shows, GameServicesScreen::Kind::Achievements);
    EXPECT_EQ(shown[0].Achievements.size(), 2u);
    EXPECT_EQ(shown[1].Shows, GameServicesScreen::Kind::Leaderboards);
    EXPECT_EQ(shown[1].Leaderboards[1].Best, 12);
    // Once the handle is removed the listener hears nothing more, so the count stays at two.
    client.RemoveScreenListener(handle);
    client.ShowAchievementsUI();
    EXPECT_EQ(shown.size(), 2u);
}
