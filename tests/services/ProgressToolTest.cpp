/*
 * Runs the command-line progress tool against a scratch data directory and checks its exit code,
 * its output and what it leaves on disk. A played game is first written with the same classes the
 * game uses, then the tool opens that file by itself, prints the progress as JSON or resets it
 * after a confirmation. Both sides must arrive at the same device identifier, or the tool would
 * find none of the entries. Exit code 0 means done, 1 declined and 2 an error.
 */
#include "services/ProgressTool.h"
#include "engine/DeviceId.h"
#include "engine/Log.h"
#include "engine/PreferencesStore.h"
#include "services/SaveService.h"

#include "engine/ScratchDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sstream>

using namespace Gameplay::Game::Services;
using Engine::PreferencesStore;
using Gameplay::Game::WeaponType;

namespace {

// Each test gets its own directory with a known device identifier in it, and logging is silenced
// for the length of the test.
class ProgressToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Log::SetQuiet(true);
        ScratchDir::Write(_dir / Engine::DeviceId::FileName, "00112233445566778899aabbccddeeff\n");
    }
    void TearDown() override { Engine::Log::SetQuiet(false); }

    /// A player who finished five levels, and a store with some entries that are not progress.
    void SavePlayedGame() {
        PreferencesStore store(File());
        PlayerPrefsSafe prefs(store, Engine::DeviceId::Resolve(_dir.Path()),
                              PlayerPrefsSafeSecrets::FromSettings());
        SaveService save(prefs);
        // Despite its name this call also stores the level when it is a new highest.
        save.IsTheLevelHighest(5);
        save.SaveLevelTimeProgress("Level 1", 40.2f);
        save.SaveLevelTimeProgress("Level 2", 75.5f);
        save.SaveAdsShown();
        save.SaveLastFinishedLevel(8);
        save.SaveDeathFromWeapon(WeaponType::Fork);
        save.SaveDeathFromWeaponPerLevel(WeaponType::Saw, "Level 2");
        save.TutorialFinished(true);
        // A first check at midnight records the date and leaves the day streak at 1.
        save.DaysBetweenLastDateAnd(
            UtcDateTime(std::chrono::sys_days(std::chrono::year(2026) / 12 / 23).time_since_epoch()));
        // Goes past the encryption, so the entry has the right key but cannot be decoded.
        store.SetString(prefs.StoredKey("DeathCount"), "garbage"); // damaged
        store.SetString("0123456789abcdef0123456789abcdef", "x");  // another device's entry
        store.SetInt("MusicEnabled", 1);
    }

    // Runs the tool on the scratch directory and returns its exit code. The input stands for what
    // a user would type, and three level names are filled in unless the test brings its own.
    int Run(ProgressToolOptions options, const std::string& input = "") {
        options.dataDir = _dir.Path();
        if (options.levelNames.empty())
            options.levelNames = {"Level 1", "Level 2", "Level 3"};
        std::istringstream in(input);
        // Both streams are shared by all runs of a test; emptying them leaves only the latest
        // run's output to check.
        _out.str("");
        _err.str("");
        return RunProgressTool(options, in, _out, _err);
    }

    static ProgressToolOptions ResetOptions(bool yes = false) {
        ProgressToolOptions options;
        options.reset = true;
        options.yes = yes;
        return options;
    }

    std::filesystem::path File() const { return _dir / PreferencesStore::FileName; }

    ScratchDir _dir;
    std::ostringstream _out, _err;
};

TEST_F(ProgressToolTest, PrintsTheDecodedProgressAndMarksWhatItCannotRead) {
    SavePlayedGame();
    ASSERT_EQ(Run({}), 0) << _err.str();
    auto j = nlohmann::json::parse(_out.str());
    EXPECT_EQ(j["highestCompletedLevel"], 5);
    // Level 3 has no time and is left out. The times must be printed as short decimals: the float
    // 40.2 widened to a double is about 40.2000008 and would not equal 40.2.
    EXPECT_EQ(j["bestTimes"], nlohmann::json({{"Level 1", 40.2}, {"Level 2", 75.5}}));
    EXPECT_EQ(j["deathCount"], "unreadable");
    EXPECT_EQ(j["adsShown"], 1);
    // Level 8 is the first that counts towards the streak, so one win there gives 1.
    EXPECT_EQ(j["levelsInRow"], 1);
    EXPECT_EQ(j["lastFinishedLevel"], 8);
    EXPECT_EQ(j["daysInRow"], 1);
    EXPECT_EQ(j["lastDayCheck"], "2026-12-23T00:00:00Z");
    EXPECT_EQ(j["tutorialFinished"], true);
    EXPECT_EQ(j["killedBy"], nlohmann::json({"Fork"}));
    EXPECT_EQ(j["lastLevelDeaths"], nlohmann::json({{"levelName", "Level 2"}, {"killedBy", {"Saw"}}}));
    // The entry under the foreign digest and MusicEnabled. The damaged death count is not among
    // them, since its key is recognised.
    EXPECT_EQ(j["otherEntries"], 2);
    EXPECT_EQ(_err.str(), "");
}

TEST_F(ProgressToolTest, AnEmptyDataDirPrintsTheDefaults) {
    ASSERT_EQ(Run({}), 0) << _err.str();
    auto j = nlohmann::json::parse(_out.str());
    // With no preferences file there is no path to report, yet the run still succeeds.
    EXPECT_EQ(j["file"], nullptr);
    EXPECT_EQ(j["highestCompletedLevel"], 0);
    EXPECT_EQ(j["daysInRow"], 1);
    EXPECT_EQ(j["bestTimes"], nlohmann::json::object());
    EXPECT_FALSE(std::filesystem::exists(File())) << "printing writes nothing";
}

TEST_F(ProgressToolTest, ResetAsksFirstAndKeepsACopy) {
    SavePlayedGame();
    // The raw bytes are kept so that the declined reset and the later copy can be compared
    // exactly.
    const std::string before = ScratchDir::Read(File());

    EXPECT_EQ(Run(ResetOptions(), "no\n"), 1);
    EXPECT_NE(_out.str().find("Type yes"), std::string::npos);
    EXPECT_EQ(ScratchDir::Read(File()), before) << "declined: nothing changed";
    EXPECT_EQ(Run(ResetOptions(), ""), 1) << "no answer is no";

    // The answer is accepted regardless of case and of spaces around it.
    ASSERT_EQ(Run(ResetOptions(), " YES \n"), 0) << _err.str();
    // Opened read-only so that looking at the result cannot change the file.
    PreferencesStore store(File(), {.readOnly = true});
    // The reset also takes away the damaged entry and the one of another device, not just the
    // progress it can read.
    EXPECT_EQ(store.Keys(), std::vector<std::string>{"MusicEnabled"}) << "the sound switch stays";
    auto copies = _dir.FilesStartingWith("preferences.dat.before-reset-");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ScratchDir::Read(_dir / copies[0]), before);
    EXPECT_NE(_out.str().find(copies[0]), std::string::npos) << "tells where the copy is";

    ASSERT_EQ(Run({}), 0);
    EXPECT_EQ(nlohmann::json::parse(_out.str())["highestCompletedLevel"], 0);
}

TEST_F(ProgressToolTest, ResetWithYesDoesNotAsk) {
    SavePlayedGame();
    // The "no" waiting in the input must have no effect when yes is given as an option.
    ASSERT_EQ(Run(ResetOptions(true), "no\n"), 0) << _err.str();
    EXPECT_EQ(_out.str().find("Type yes"), std::string::npos);
    EXPECT_EQ(PreferencesStore(File(), {.readOnly = true}).Keys().size(), 1u);

    // Played again and reset again within the same second: both copies are kept.
    SavePlayedGame();
    const std::string second = ScratchDir::Read(File());
    ASSERT_EQ(Run(ResetOptions(true)), 0) << _err.str();
    SavePlayedGame();
    ASSERT_EQ(Run(ResetOptions(true)), 0) << _err.str();
    auto copies = _dir.FilesStartingWith("preferences.dat.before-reset-");
    EXPECT_EQ(copies.size(), 3u);
    int matching = 0;
    // Adds 1 for each copy with the same bytes. The games played are alike, so several may match;
    // none would mean that a copy had been overwritten.
    for (const auto& copy : copies)
        matching += ScratchDir::Read(_dir / copy) == second;
    EXPECT_GE(matching, 1);
}

TEST_F(ProgressToolTest, AMissingDataDirIsAnErrorNamingIt) {
    ProgressToolOptions options;
    // Calls the tool directly because Run would replace this directory with the existing one.
    options.dataDir = _dir / "nowhere";
    std::istringstream in;
    EXPECT_EQ(RunProgressTool(options, in, _out, _err), 2);
    EXPECT_NE(_err.str().find("no data directory at " + (_dir / "nowhere").string()), std::string::npos)
        << _err.str();
    // A mistyped path must not leave a new empty directory behind.
    EXPECT_FALSE(std::filesystem::exists(_dir / "nowhere"));
}

} // namespace
