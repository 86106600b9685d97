/*
 * Parses prefab JSON, instantiates it into a scene and checks what the render components made of
 * their fields. One test reads good values back through the components' getters. The other feeds
 * in one bad field at a time and looks in the captured log for an error naming both the culprit
 * and the source name handed to Parse.
 */
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

#include <string>

using namespace Engine;

TEST(RenderContent, CamerasSpritesAndLinesReadTheirFields) {
    auto prefab = Prefab::Parse(R"({"version": 1, "root": {"name": "Level", "children": [
        {"name": "Cam", "tag": "GamePlayCamera", "components": [{"type": "Camera", "orthographicSize": 3.6,
            "depth": -1, "cullingLayers": [0, 2], "clearFlags": "Nothing", "backgroundColor": "#102030ff",
            "viewport": [0, 0.25, 1, 0.75]}]},
        {"name": "Hero", "components": [{"type": "SpriteRenderer", "sprite": "hero_idle.svg",
            "color": "#ff000080", "flipX": true, "sortingOrder": 4}]},
        {"name": "Wall", "components": [{"type": "SpriteRenderer", "sprite": "wall_tile.svg", "pivot": [0, 0],
            "pixelsPerUnit": 50, "drawMode": "Tiled", "size": [6, 2]}]},
        {"name": "Arm", "components": [{"type": "LineRenderer", "positions": [[0, 0], [1, 2]], "width": 0.05,
            "useWorldSpace": false, "color": [0, 1, 0, 1]}]}]}})",
                                "render.json");
    Scene scene("Test");
    GameObject& level = prefab->Instantiate(scene);

    // The camera sits on a child of Level, so it is searched for below the root.
    auto* cam = level.GetComponentInChildren<Camera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_TRUE(cam->gameObject().CompareTag("GamePlayCamera"));
    EXPECT_FLOAT_EQ(cam->OrthographicSize(), 3.6f);
    EXPECT_EQ(cam->Depth(), -1);
    // Each listed layer sets its own bit: layers 0 and 2 give 1 + 4 = 0b101.
    EXPECT_EQ(cam->CullingMask(), 0b101u);
    EXPECT_EQ(cam->ClearFlags(), CameraClearFlags::Nothing);
    EXPECT_EQ(cam->BackgroundColor(), Color::FromRgba(0x102030ffu));
    EXPECT_EQ(cam->Viewport(), (Rect{0, 0.25f, 1, 0.75f}));

    auto* hero = scene.Find("Hero")->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(hero->GetSprite());
    EXPECT_FLOAT_EQ(hero->GetSprite().Size().x, 1.2f) << "120 px wide at the file's 100 px per unit";
    // Alpha 0x80 is 128 / 255, about 0.502, so an exact match with 0.5 would fail.
    EXPECT_NEAR(hero->GetColor().a, 0.5f, 0.01f);
    EXPECT_TRUE(hero->FlipX());
    EXPECT_EQ(hero->SortingOrder(), 4);

    auto* wall = scene.Find("Wall")->GetComponent<SpriteRenderer>();
    EXPECT_EQ(wall->GetSprite().Pivot(), (Vector2{0, 0}));
    // The art is 100 pixels wide, and 100 / 50 gives 2 units. The tiled size of 6 x 2 is held
    // apart and leaves this size alone.
    EXPECT_FLOAT_EQ(wall->GetSprite().Size().x, 2) << "pixelsPerUnit overrides the file's";
    EXPECT_EQ(wall->DrawMode(), SpriteDrawMode::Tiled);
    EXPECT_EQ(wall->TiledSize(), (Vector2{6, 2}));

    auto* arm = scene.Find("Arm")->GetComponent<LineRenderer>();
    EXPECT_EQ(arm->PositionCount(), 2);
    EXPECT_FALSE(arm->UseWorldSpace());
    EXPECT_FLOAT_EQ(arm->Width(), 0.05f);
}

TEST(RenderContent, BadFieldsAreLoggedNamingTheField) {
    // Each component has a single fault, and says is text the error must contain: the file name
    // for missing art, otherwise the field's name. Layer 32 is one past the last bit of a 32-bit
    // mask, and the viewport has three numbers instead of four.
    struct Case {
        const char* component;
        const char* says;
    } cases[] = {
        {R"({"type": "SpriteRenderer", "sprite": "no_such_art.svg"})", "no_such_art.svg"},
        {R"({"type": "SpriteRenderer", "sprite": "../settings.json"})", "sprite"},
        {R"({"type": "Camera", "cullingLayers": [3, 32]})", "cullingLayers"},
        {R"({"type": "Camera", "orthographicSize": 0})", "orthographicSize"},
        {R"({"type": "Camera", "clearFlags": "Skybox"})", "clearFlags"},
        {R"({"type": "Camera", "viewport": [0, 0, 1]})", "viewport"},
    };
    // Errors are expected here. The setting outlives the loop, so the checks inside use EXPECT: an
    // ASSERT would return early and leave logging quiet for later tests.
    Log::SetQuiet(true);
    for (const auto& c : cases) {
        // A fresh capture for each case, so an earlier case's error can't satisfy this one. It
        // starts before Parse to catch errors from parsing and instantiating alike.
        Log::Capture capture;
        auto prefab = Prefab::Parse(
            std::string(R"({"version": 1, "root": {"name": "Thing", "components": [)") + c.component + "]}}",
            "bad.json");
        Scene scene("Test");
        // The prefab is used without a null check: a bad field must be reported in the log, not by
        // Parse returning nothing.
        prefab->Instantiate(scene);
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.says)) << c.component;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, "bad.json")) << c.component;
    }
    Log::SetQuiet(false);
}
