/*
 * Checks the conversion of Tiled maps into level files, on a small map built in code and on the
 * maps in the content folder. The built map goes through importer and formatter, and the parsed
 * result is compared with positions, sizes and fields worked out by hand. Broken variants of the
 * same map must raise a content error that names the file and the fault. The last test converts
 * the stored maps again and compares text, so a change that alters the output needs the levels
 * converted anew.
 */
#include "authoring/TiledImport.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// A folder of stand-in prefabs: the importer only needs to know which names exist.
struct Prefabs {
    // The path is fixed and the folder stays behind after a test, so a later run finds it already
    // there; create_directories accepts that and the stub files are simply written again.
    fs::path dir = fs::temp_directory_path() / "roach-tiled-prefabs";
    Prefabs() {
        fs::create_directories(dir);
        for (const char* name : {"Saw", "Lever", "Door", "Platform"})
            std::ofstream(dir / (std::string(name) + ".json")) << "{}";
    }
};

// 6 x 4 tiles of 32 px: a floor row (gid 1) and a 2 x 2 block of counter (gid 2) standing on it.
json Map() {
    // Tiled measures pixels down from the top left, levels use one unit per tile up from the
    // bottom, so a point (x, y) lands at (x / 32, 4 - y / 32). The last tile, 3221225473, is
    // 0xC0000001: gid 1 with the two highest bits set as flip flags.
    return json::parse(R"({
      "type": "map", "version": "1.8", "orientation": "orthogonal", "infinite": false,
      "width": 6, "height": 4, "tilewidth": 32, "tileheight": 32,
      "properties": [{"name": "cockroachCount", "type": "int", "value": 3},
                     {"name": "disabledButtons", "type": "string", "value": "Jump, Crouch"},
                     {"name": "name", "type": "string", "value": "Test Level"}],
      "tilesets": [{"firstgid": 1, "name": "kitchen", "tilecount": 3, "tiles": [
        {"id": 0, "image": "../art/floor_tile.svg"},
        {"id": 1, "image": "../art/counter_front.svg", "properties": [{"name": "friction", "type": "float", "value": 0.2}]},
        {"id": 2, "image": "../art/surface_slow.svg", "properties": [{"name": "slow", "type": "bool", "value": true}]}]}],
      "layers": [
        {"type": "tilelayer", "name": "Ground", "width": 6, "height": 4, "visible": true,
         "data": [0, 0, 0, 0, 0, 0,
                  0, 0, 0, 2, 2, 0,
                  0, 0, 0, 2, 2, 0,
                  1, 1, 1, 1, 1, 3221225473]},
        {"type": "objectgroup", "name": "Things", "visible": true, "objects": [
          {"id": 4, "name": "", "type": "Saw", "x": 64, "y": 32, "width": 0, "height": 0, "point": true,
           "rotation": 0, "visible": true, "properties": [
             {"name": "Saw.speed", "type": "float", "value": 45},
             {"name": "Blade/SawObject.sawSpeed", "type": "int", "value": 90},
             {"name": "Saw.line", "type": "color", "value": "#80ff0000"}]},
          {"id": 5, "name": "Door A", "type": "Door", "x": 160, "y": 32, "width": 32, "height": 64,
           "rotation": 0, "visible": true},
          {"id": 6, "name": "", "class": "Lever", "x": 32, "y": 96, "width": 0, "height": 0, "point": true,
           "rotation": 0, "visible": true, "properties": [
             {"name": "Switcher.actions[0]", "type": "object", "value": 5},
             {"name": "Switcher.actions[1]", "type": "object", "value": 7},
             {"name": "tag", "type": "string", "value": "Lever"}]},
          {"id": 7, "name": "", "type": "Platform", "x": 32, "y": 64, "width": 0, "height": 0,
           "rotation": 0, "visible": true, "polyline": [{"x": 0, "y": 0}, {"x": 0, "y": -64}],
           "properties": [{"name": "pathComponent", "type": "string", "value": "PlatformController"},
                          {"name": "PlatformController.speed", "type": "float", "value": 1.5},
                          {"name": "PlatformController.offset", "type": "string", "value": "[0.5, 0]"}]}]}]
    })");
}

// The pointer reaches into level, so it is valid only while that document lives unchanged. Of
// several children with the same name the first one wins.
const json* Child(const json& level, const std::string& name) {
    for (const json& c : level["root"]["children"])
        if (c.value("name", "") == name)
            return &c;
    return nullptr;
}

} // namespace

TEST(TiledImport, TilesBecomeFewCollidersAndObjectsBecomePlacements) {
    Prefabs prefabs;
    // Going through the text and back tests the formatter along with the importer.
    json level =
        json::parse(Authoring::FormatLevelJson(Authoring::ImportTiledMap(Map(), "t.tmj", ".", prefabs.dir)));
    EXPECT_EQ(level["cockroachCount"], 3);
    EXPECT_EQ(level["disabledButtons"], json({"Jump", "Crouch"}));
    EXPECT_EQ(level["root"]["name"], "Test Level");
    EXPECT_EQ(level["root"]["components"][0],
              json::parse(R"({"type": "LevelBounds", "min": [0, 0], "max": [6, 4]})"));

    // Rows are read from the top. Flipped tile bits are ignored: the last floor tile is floor too.
    const json* floor = Child(level, "Ground 2");
    // Rectangles are numbered from the top of the map: the counter block in rows 1 and 2 is Ground
    // 1, the floor in row 3 is Ground 2.
    ASSERT_NE(floor, nullptr);
    // Positions are centres: the floor spans x 0 to 6 and y 0 to 1, which gives (3, 0.5).
    EXPECT_EQ((*floor)["position"], json({3, 0.5})) << "y points up from the map's bottom";
    EXPECT_EQ((*floor)["components"][0]["size"], json({6, 1}));
    EXPECT_EQ((*floor)["components"][1]["sprite"], "floor_tile.svg");
    const json* block = Child(level, "Ground 1");
    ASSERT_NE(block, nullptr);
    // Columns 3 and 4 span x 3 to 5, and rows 1 and 2 from the top span y 1 to 3, so the centre is
    // (4, 2).
    EXPECT_EQ((*block)["position"], json({4, 2}));
    EXPECT_EQ((*block)["components"][0]["size"], json({2, 2}));
    EXPECT_EQ((*block)["components"][0]["friction"], 0.2);
    EXPECT_EQ(Child(level, "Ground 3"), nullptr) << "two rectangles cover the layer";

    // The two ground rectangles take children 0 and 1, so the objects start at index 2, in the
    // order of the map.
    const json& things = level["root"]["children"];
    const json& saw = things[2];
    EXPECT_EQ(saw["prefab"], "Saw");
    EXPECT_EQ(saw["id"], "t4");
    // 64 / 32 = 2 across and 4 - 32 / 32 = 3 up; a point has no size to centre.
    EXPECT_EQ(saw["position"], json({2, 3}));
    EXPECT_EQ(saw["fields"]["Saw"]["speed"], 45);
    EXPECT_EQ(saw["fields"]["Saw"]["line"], "#ff000080") << "Tiled's #aarrggbb becomes #rrggbbaa";
    EXPECT_EQ(saw["fields"]["Blade/SawObject"]["sawSpeed"], 90);
    const json& door = things[3];
    EXPECT_EQ(door["name"], "Door A");
    // The centre in pixels is (160 + 16, 32 + 32) = (176, 64), hence 5.5 across and 4 - 2 = 2 up.
    EXPECT_EQ(door["position"], json({5.5, 2})) << "a rectangle is placed by its centre";
    const json& lever = things[4];
    EXPECT_EQ(lever["prefab"], "Lever") << "Tiled 1.9's class field works as the type";
    // Object references turn into placement ids, t plus the Tiled id, placed by the index in
    // brackets. Object 7 comes after the lever in the map, so a reference may point forward.
    EXPECT_EQ(lever["fields"]["Switcher"]["actions"], json({"t5", "t7"}));
    // This property has no component in front of its name and goes to the placement itself, not to
    // its fields.
    EXPECT_EQ(lever["tag"], "Lever");
    const json& platform = things[5];
    // Waypoints are relative to the platform, so only the scale and the direction of y apply: -64
    // pixels becomes 2 units up. The pathComponent property chooses the component that receives
    // them.
    EXPECT_EQ(platform["fields"]["PlatformController"]["localWaypoints"], json::parse("[[0, 0], [0, 2]]"));
    EXPECT_EQ(platform["fields"]["PlatformController"]["offset"], json({0.5, 0}));
}

TEST(TiledImport, BadMapsAreRefusedNamingWhatIsWrong) {
    Prefabs prefabs;
    struct Case {
        const char* patch; // a JSON merge patch over Map()
        const char* message;
    };
    // A merge patch replaces arrays whole, so a case that gives layers drops both layers of Map().
    // In the case with data [1, 2] the count agrees with the layer's own 2 x 1 size and is still
    // refused in a 6 x 4 map.
    const Case cases[] = {
        {R"({"infinite": true})", "infinite map"},
        {R"({"orientation": "isometric"})", "orthogonal"},
        {R"({"properties": [{"name": "disabledButtons", "type": "string", "value": "Strengthen"}]})",
         "map property 'disabledButtons': 'Strengthen'"},
        {R"({"properties": [{"name": "crew", "type": "int", "value": 2}]})", "map property 'crew'"},
        {R"({"layers": [{"type": "objectgroup", "name": "L", "objects": [{"id": 1, "type": "Spoon"}]}]})",
         "layer 'L', object 1: no prefab 'Spoon'"},
        {R"({"layers": [{"type": "objectgroup", "name": "L", "objects": [{"id": 2, "type": "Saw",
            "properties": [{"name": "speed", "type": "float", "value": 3}]}]}]})",
         "object 2, property 'speed': name the component"},
        {R"({"layers": [{"type": "objectgroup", "name": "L", "objects": [{"id": 3, "type": "Lever",
            "properties": [{"name": "Switcher.actions[1]", "type": "object", "value": 3}]}]}]})",
         "numbered from [0]"},
        {R"({"layers": [{"type": "tilelayer", "name": "G", "data": [1, 2], "width": 2, "height": 1}]})",
         "layer 'G': 'data' must hold"},
        {R"({"layers": [{"type": "tilelayer", "name": "G", "encoding": "base64", "data": "AAAA"}]})", "CSV"},
        {R"({"layers": [{"type": "group", "name": "G"}]})", "only tile and object layers"},
    };
    for (const Case& c : cases) {
        json map = Map();
        map.merge_patch(json::parse(c.patch));
        try {
            Authoring::ImportTiledMap(map, "bad.tmj", ".", prefabs.dir);
            // A recorded failure does not end the test, so the remaining cases still run. An
            // exception of another type is not caught here and ends the loop.
            ADD_FAILURE() << "accepted: " << c.patch;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("bad.tmj"), std::string::npos) << e.what();
        }
    }
}

TEST(TiledImport, CheckedInLevelsMatchTheirMaps) {
    // The converted files are checked in; converting a map again must give the same file.
    fs::path content = Engine::Paths::ContentDir();
    // Counted so that an empty folder cannot pass for success.
    int maps = 0;
    for (const auto& entry : fs::directory_iterator(content / "tiled")) {
        if (entry.path().extension() != ".tmj")
            continue;
        ++maps;
        fs::path level = content / "levels" / (entry.path().stem().string() + ".json");
        ASSERT_TRUE(fs::exists(level))
            << level << " is missing: run roach-relay import-tiled " << entry.path() << " " << level;
        // The comparison is of raw text, so spacing and key order count as well as values.
        EXPECT_EQ(Authoring::ImportTiledFile(entry.path(), content / "prefabs"), Engine::ReadTextFile(level))
            << level << " differs from what " << entry.path() << " converts to: run roach-relay import-tiled "
            << entry.path() << " " << level;
    }
    EXPECT_GE(maps, 5) << "at least five levels are authored in Tiled";
}
