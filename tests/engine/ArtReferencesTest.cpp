/*
 * Builds a small content folder of JSON files that name each other, then checks which art files
 * ReferencedArt collects from given starting files, and in what order.
 */
#include "engine/render/ArtReferences.h"

#include "ScratchDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Engine;

// The art a scene needs is found through the prefabs, animations and levels it names,
// each once however often (and however circularly) they name each other.
TEST(ArtReferences, FollowsNamedPrefabsAnimationsAndLevelsToTheirArt) {
    ScratchDir dir;
    auto write = [&](const std::filesystem::path& file, const char* text) {
        std::filesystem::create_directories((dir.Path() / file).parent_path());
        std::ofstream(dir.Path() / file) << text;
    };
    // Oven appears here only inside a string with escaped quotes, so oven.svg must stay out of the
    // result although prefabs/Oven.json exists.
    write("scenes/Game.json", R"({"objects": [{"prefab": "Crew"}, {"sprite": "wall.svg"},
                                   {"controller": "hero.json", "note": "Crew and \"Oven\" in words"},
                                   {"name": "Lonely"}]})");
    write("prefabs/Crew.json", R"({"sprite": "crew.svg", "children": [{"prefab": "Pad"}]})");
    // Pad names Crew again, closing a loop, and repeats wall.svg, which the scene already gave;
    // neither may add a second entry.
    write("prefabs/Pad.json", R"({"sprite": "pad.svg", "back": {"prefab": "Crew"}, "also": "wall.svg"})");
    write("prefabs/Oven.json", R"({"sprite": "oven.svg"})");
    write("anim/hero.json", R"({"frames": ["hero1.svg", "hero2.svg"]})");
    write("levels/Level02.json", R"({"children": [{"prefab": "Oven"}, {"sprite": "floor.svg"}]})");

    EXPECT_EQ(ReferencedArt({dir.Path() / "scenes/Game.json"}, dir.Path()),
              (std::vector<std::string>{"wall.svg", "crew.svg", "pad.svg", "hero1.svg", "hero2.svg"}))
        << "an escaped string names nothing; a name with no file is passed over";
    // Level02 names Oven before floor.svg, yet floor.svg comes first. The missing starting file
    // adds nothing and raises no error.
    EXPECT_EQ(ReferencedArt({dir.Path() / "levels/Level02.json", dir.Path() / "missing.json"}, dir.Path()),
              (std::vector<std::string>{"floor.svg", "oven.svg"}))
        << "a file's own art first, then that of the files it names";
}
