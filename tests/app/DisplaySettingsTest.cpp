/*
 * Saves window and player settings to a JSON file and loads them back, each test in a folder of
 * its own. Load returns the settings and fills in a warning: a missing file gives silent defaults,
 * an older one has its gaps filled with defaults, and a damaged one gives defaults, a warning and
 * a file moved aside.
 */
#include "app/DisplaySettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Gives each test an emptied folder named after it, so that leftovers of an aborted run cannot be
// read and the files in it can be counted.
class DisplaySettingsTest : public testing::Test {
protected:
    void SetUp() override {
        _dir = fs::temp_directory_path() /
               ("display-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_dir);
        fs::create_directories(_dir);
    }
    void TearDown() override { fs::remove_all(_dir); }
    fs::path File() const { return _dir / "display.json"; }
    // The temporary stream closes at the end of the statement, so the text is written out before
    // Load runs.
    void Write(const std::string& text) const { std::ofstream(File()) << text; }
    int FilesInDir() const {
        int n = 0;
        for ([[maybe_unused]] auto& e : fs::directory_iterator(_dir))
            ++n;
        return n;
    }
    fs::path _dir;
};

TEST_F(DisplaySettingsTest, MissingFileGivesDefaultsWithoutAWord) {
    std::string warning;
    EXPECT_EQ(App::DisplaySettings::Load(File(), warning), App::DisplaySettings{});
    EXPECT_TRUE(warning.empty());
}

TEST_F(DisplaySettingsTest, SavedWindowComesBackAsItWas) {
    App::DisplaySettings s;
    s.positioned = true;
    s.x = -40; // a window on a monitor left of the main one
    s.y = 30;
    s.width = 1600;
    s.height = 900;
    s.fullscreen = true;
    s.musicVolume = 35;
    s.soundVolume = 0;
    s.uiScale = 150;
    s.reduceMotion = true;
    ASSERT_EQ(s.Save(File()), "");
    std::string warning;
    EXPECT_EQ(App::DisplaySettings::Load(File(), warning), s);
    EXPECT_TRUE(warning.empty()) << warning;

    App::DisplaySettings centred; // never moved: no place is written, so it opens centred again
    ASSERT_EQ(centred.Save(File()), "");
    EXPECT_FALSE(App::DisplaySettings::Load(File(), warning).positioned);
}

TEST_F(DisplaySettingsTest, AFileFromBeforeTheSettingsPanelKeepsItsWindowAndGetsDefaults) {
    // The version is still 1 though the newer fields are absent: a missing field takes its default
    // and does not count as damage.
    Write(R"({"version": 1, "width": 1600, "height": 900, "fullscreen": true})");
    std::string warning;
    App::DisplaySettings s = App::DisplaySettings::Load(File(), warning);
    EXPECT_TRUE(warning.empty()) << warning;
    EXPECT_EQ(s.width, 1600);
    EXPECT_TRUE(s.fullscreen);
    EXPECT_EQ(s.musicVolume, 100);
    EXPECT_EQ(s.uiScale, 100);
    EXPECT_FALSE(s.reduceMotion);
}

TEST_F(DisplaySettingsTest, DamagedFileIsKeptAsideAndNamed) {
    // The warning has to name what is wrong. A value may be of the wrong kind, such as 1 for a
    // boolean, or out of range: 300 lies past the uiScale limit of 150.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"{not json", "not valid JSON"},
        {"[1, 2]", "expected an object"},
        {R"({"version": 1, "width": 10, "height": 720})", "width: value 10 is outside"},
        {R"({"version": 1, "height": 1e9})", "height: expected a whole number"},
        {R"({"version": 1, "fullscreen": "yes"})", "fullscreen: expected true or false"},
        {R"({"version": 7})", "version"},
        {R"({"version": 1, "uiScale": 300})", "uiScale: value 300 is outside 100..150"},
        {R"({"version": 1, "musicVolume": -1})", "musicVolume: value -1 is outside"},
        {R"({"version": 1, "reduceMotion": 1})", "reduceMotion: expected true or false"},
    };
    for (const auto& [text, expected] : cases) {
        // The previous case left its set-aside file here; without a fresh folder the count below
        // would be 2 by the second case.
        fs::remove_all(_dir);
        fs::create_directories(_dir);
        Write(text);
        std::string warning;
        EXPECT_EQ(App::DisplaySettings::Load(File(), warning), App::DisplaySettings{}) << text;
        EXPECT_NE(warning.find(expected), std::string::npos) << text << " -> " << warning;
        EXPECT_NE(warning.find("display.json"), std::string::npos) << warning;
        EXPECT_FALSE(fs::exists(File())) << text;
        EXPECT_EQ(FilesInDir(), 1) << "the damaged file is kept beside: " << text;
    }
}

} // namespace
