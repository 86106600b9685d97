/*
 * Checks that a level list is parsed in file order with its defaults filled in, and that bad
 * entries are refused with an Engine::ContentError precise enough to find the mistake. The
 * documents written out here go through LevelsConfig::Parse together with a source name, which the
 * error text has to repeat. The shipped list takes the other route, ReadJsonFile and then
 * FromJson. The last test pins the values a DeathSignal holds for a restart and shares nothing
 * with the others.
 */
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "level/DeathSignal.h"
#include "level/LevelsConfig.h"
#include "services/SaveService.h"

#include <gtest/gtest.h>

using Gameplay::Game::ButtonType;
using Gameplay::Game::LevelData;
using Gameplay::Game::LevelsConfig;

TEST(LevelsConfig, ReadsTheListInOrderWithDefaults) {
    auto config = LevelsConfig::Parse(R"({"version": 1, "levels": [
        {"name": "One", "template": "Level1"},
        {"name": "Two", "template": "Level2", "cockroachCount": 3, "disabledButtons": ["Jump", "Activate"]}]})",
                                      "levels.json");
    ASSERT_EQ(config.levels.size(), 2u);
    EXPECT_EQ(config.levels[0].name, "One");
    EXPECT_EQ(config.levels[0].levelTemplate, "Level1");
    EXPECT_EQ(config.levels[0].cockroachCount, 2) << "a level that says nothing has a crew of two";
    EXPECT_TRUE(config.levels[0].disabledButtons.empty());
    EXPECT_EQ(config.levels[1].cockroachCount, 3);
    EXPECT_EQ(config.levels[1].disabledButtons,
              (std::vector<ButtonType>{ButtonType::Jump, ButtonType::Activate}));
    EXPECT_EQ(LevelData{}.cockroachCount, 2);
}

TEST(LevelsConfig, BadEntriesAreRefusedNamingTheField) {
    struct Case {
        const char* levels;
        const char* message;
    };
    // Each message is a fragment that must occur in the error. Before a name is accepted the entry
    // is known by index alone, afterwards by index and name, as in levels[0] ('A').template. A
    // duplicate name is blamed on the later entry, here levels[1].
    const Case cases[] = {
        {R"([{"template": "L"}])", "levels[0].name"},
        {R"([{"name": "", "template": "L"}])", "levels[0].name"},
        {R"([{"name": "A", "template": "L"}, {"name": "A", "template": "M"}])", "levels[1].name"},
        {R"([{"name": "A"}])", "levels[0] ('A').template"},
        {R"([{"name": "A", "template": "../../secret"}])", "levels[0] ('A').template"},
        {R"([{"name": "A", "template": "L", "cockroachCount": 0}])", "cockroachCount"},
        {R"([{"name": "A", "template": "L", "cockroachCount": 1.5}])", "cockroachCount"},
        {R"([{"name": "A", "template": "L", "disabledButtons": ["Strengthen"]}])", "disabledButtons[0]"},
        {R"([{"name": "A", "template": "L", "disabledButtons": "Jump"}])", "disabledButtons"},
        {R"({"name": "A"})", "levels"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.levels);
        // The wrapper supplies a valid version, so the refusal can come only from the list itself.
        std::string doc = std::string(R"({"version": 1, "levels": )") + c.levels + "}";
        try {
            LevelsConfig::Parse(doc, "content/levels.json");
            // ADD_FAILURE records the failure without throwing, so the loop goes on to the
            // remaining cases.
            ADD_FAILURE() << "accepted";
        } catch (const Engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find("content/levels.json"), std::string::npos) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << what;
        }
    }
    EXPECT_THROW(LevelsConfig::Parse(R"({"levels": []})", "x"), Engine::ContentError) << "no version";
}

TEST(LevelsConfig, ALevelNamedLikeAKeyOfTheSavedProgressIsRefused) {
    for (std::string_view key : Gameplay::Game::Services::SaveService::FixedKeys) {
        // The key is pasted in unescaped, so a fixed key containing a quote or a backslash would
        // break this JSON.
        std::string doc =
            R"({"version": 1, "levels": [{"name": ")" + std::string(key) + R"(", "template": "L"}]})";
        try {
            LevelsConfig::Parse(doc, "content/levels.json");
            ADD_FAILURE() << "accepted " << key;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("levels[0].name: '" + std::string(key) +
                                                 "' is a key of the saved"),
                      std::string::npos)
                << e.what();
        }
    }
    EXPECT_NO_THROW(
        LevelsConfig::Parse(R"({"version": 1, "levels": [{"name": "progress", "template": "L"}]})", "x"))
        << "keys are exact";
}

TEST(LevelsConfig, TheShippedListReads) {
    auto doc = Engine::ReadJsonFile(Engine::Paths::ContentDir() / "levels.json");
    LevelsConfig config = LevelsConfig::FromJson(doc, "content/levels.json");
    EXPECT_FALSE(config.levels.empty());
}

TEST(DeathSignal, ARestartCarriesNoWeapon) {
    Gameplay::Game::DeathSignal restart(4, Gameplay::Game::WeaponType::None, -1);
    EXPECT_EQ(restart.Level, 4);
    // The cast pins the number behind None at -1, not merely the enumerator.
    EXPECT_EQ(static_cast<int>(restart.WeaponType), -1);
    EXPECT_EQ(restart.WeaponId, -1);
}
