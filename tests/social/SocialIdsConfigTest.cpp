/*
 * Checks the table that gives each achievement and leaderboard its id, and the settings of the
 * local client built from it. Ids come either from a map or from the loaded settings, and both
 * routes must refuse bad input with a ContentError that names the type or key at fault. Settings
 * are shared by the whole process, so tests that need a bad value load an altered copy for a
 * limited scope and then reset.
 */
#include "social/SocialIdsConfig.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/Settings.h"
#include "social/LocalGameServicesSetup.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>

#include <unistd.h>

namespace fs = std::filesystem;
using Engine::ContentError;
using Gameplay::Social::LocalGameServicesSetup;
using Gameplay::Social::SocialIdsConfig;
using Gameplay::Social::SocialIdType;
using Varnel::Social::ScoreOrder;

namespace {

/// Loads the shipped settings with one change for the life of the object.
class ChangedSettings {
public:
    // The file name holds only the process id, so two of these objects must not be alive at once
    // in one process: they would share the file and the loaded settings.
    explicit ChangedSettings(const std::function<void(nlohmann::json&)>& change)
        : _file(fs::temp_directory_path() /
                ("roach-social-settings-" + std::to_string(::getpid()) + ".json")) {
        nlohmann::json settings = Engine::ReadJsonFile(Engine::Paths::ContentDir() / "settings.json");
        change(settings);
        // The temporary stream is closed when this statement ends, so LoadFrom reads a complete
        // file.
        std::ofstream(_file) << settings.dump();
        Engine::Settings::LoadFrom(_file);
    }
    ~ChangedSettings() {
        // Drops the altered settings so that they do not leak into later tests.
        Engine::Settings::Reset();
        fs::remove(_file);
    }

private:
    fs::path _file;
};

// Builds a valid map with the ids "id0", "id1" and so on, which a test then spoils in one place.
std::map<SocialIdType, std::string> AllIds() {
    std::map<SocialIdType, std::string> ids;
    for (int i = 0; i < Gameplay::Social::SocialIdTypeCount; ++i)
        ids[static_cast<SocialIdType>(i)] = "id" + std::to_string(i);
    return ids;
}

// Only ContentError is caught, so any other exception escapes and fails the test. The text may
// stand anywhere in the message.
void ExpectError(const std::function<void()>& make, const std::string& text) {
    try {
        make();
        ADD_FAILURE() << "expected an error naming " << text;
    } catch (const ContentError& e) {
        EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
    }
}

} // namespace

TEST(SocialIdsConfig, TheShippedSettingsGiveEveryTypeItsOwnId) {
    SocialIdsConfig ids;
    std::set<std::string> distinct;
    for (int i = 0; i < Gameplay::Social::SocialIdTypeCount; ++i)
        distinct.insert(ids.GetId(static_cast<SocialIdType>(i)));
    // A set drops duplicates, so 24 entries mean that no two types share an id. They split into 22
    // achievements and 2 leaderboards.
    EXPECT_EQ(distinct.size(), 24u);
    EXPECT_FALSE(distinct.contains(""));

    auto local = LocalGameServicesSetup::ReadSettings(ids);
    EXPECT_EQ(local.Achievements.size(), 22u);
    ASSERT_EQ(local.Leaderboards.size(), 2u);
    EXPECT_EQ(local.Leaderboards[0], std::make_pair(ids.GetId(SocialIdType::LeaderboardLevelsCompleted),
                                                    ScoreOrder::HigherIsBetter));
    EXPECT_EQ(local.Leaderboards[1],
              std::make_pair(ids.GetId(SocialIdType::LeaderboardTimeScores), ScoreOrder::LowerIsBetter));
    EXPECT_FALSE(local.DeclineSignIn);
}

TEST(SocialIdsConfig, BadIdsAreRefusedNamingTheType) {
    auto missing = AllIds();
    missing.erase(SocialIdType::AchievementOldman);
    ExpectError([&] { SocialIdsConfig{missing}; }, "AchievementOldman: missing");
    auto empty = AllIds();
    empty[SocialIdType::AchievementSolo] = "";
    ExpectError([&] { SocialIdsConfig{empty}; }, "AchievementSolo: empty id");
    auto twice = AllIds();
    // The clash is reported on the later of the two types. Quibbet has enum value 0, which is why
    // the message quotes "id0".
    twice[SocialIdType::LeaderboardTimeScores] = twice[SocialIdType::AchievementQuibbet];
    ExpectError([&] { SocialIdsConfig{twice}; }, "LeaderboardTimeScores: id \"id0\" is used twice");
}

TEST(SocialIdsConfig, BadSettingsAreRefusedNamingTheKey) {
    // Each row makes one change to otherwise valid settings and names the call that must refuse
    // it: a misspelled key, a number as an id, an unknown score order, and a file name that leads
    // out of its folder.
    struct Case {
        std::function<void(nlohmann::json&)> change;
        std::function<void()> read;
        std::string error;
    } cases[] = {
        {[](auto& s) { s["social"]["ids"]["AchievementSollo"] = "x"; }, [] { SocialIdsConfig(); },
         "social.ids.AchievementSollo: not an achievement or leaderboard"},
        {[](auto& s) { s["social"]["ids"]["AchievementSolo"] = 7; }, [] { SocialIdsConfig(); },
         "social.ids.AchievementSolo: expected a string"},
        {[](auto& s) { s["social"]["local"]["leaderboards"]["LeaderboardTimeScores"] = "lowest"; },
         [] { LocalGameServicesSetup::ReadSettings(SocialIdsConfig()); },
         "social.local.leaderboards.LeaderboardTimeScores: expected \"higherIsBetter\" or \"lowerIsBetter\""},
        {[](auto& s) { s["social"]["local"]["fileName"] = "../elsewhere.json"; },
         [] { LocalGameServicesSetup::DefaultFile(); }, "social.local.fileName: expected a plain file name"},
    };
    for (const Case& c : cases) {
        // Has to stay alive while the read runs, because its destructor resets the settings.
        ChangedSettings settings(c.change);
        ExpectError(c.read, c.error);
    }
}
