#include "app/SceneManager.h"
#include "di/InstallerRegistry.h"
#include "engine/JsonFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

// scenes.json: a list the game cannot use is refused naming the file and what is wrong,
// never as a raw JSON type error or a silently shadowed scene.
TEST(SceneList, BadListsAreRefusedNamingTheFile) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"version": [1], "scenes": ["Start"]})", "\"version\": 1"},
        {R"({"version": 1, "scenes": ["Start", "Menu", "Start"]})", "scene 'Start' is listed twice"},
        {R"({"version": 1, "scenes": ["Start"], "project": []})", "\"project\" must be an object"},
        {R"({"version": 1, "scenes": [7]})", "plain scene names"},
    };
    Di::InstallerRegistry installers;
    auto file = std::filesystem::temp_directory_path() / "roach-scene-list.json";
    for (const Case& c : cases) {
        std::ofstream(file) << c.text;
        try {
            App::SceneManager manager(installers, file);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(file.string()), std::string::npos) << e.what();
        }
    }
    std::filesystem::remove(file);
}
