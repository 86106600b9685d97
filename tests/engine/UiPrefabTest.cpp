/*
 * Checks that UI components take their settings from prefab JSON and that bad settings are
 * reported. One test parses a small widget tree, instantiates it into a scene and reads the values
 * back through the components, including defaults for fields the JSON leaves out. The other feeds
 * in one faulty component at a time and looks in the captured log for the field's name and the
 * file's name.
 */
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

using namespace Engine;

TEST(UiPrefab, WidgetsReadTheirFieldsFromContentFiles) {
    auto prefab = Prefab::Parse(R"({"version": 1, "root": {
        "name": "Hud", "components": [{"type": "Canvas", "sortOrder": 4}],
        "children": [{"name": "Win", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-100, -50]},
            {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
            {"type": "Image", "sprite": "panel.svg", "color": "#ffffff80", "preserveAspect": true}],
          "children": [
            {"name": "Next", "components": [
              {"type": "RectTransform", "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [110, 110]},
              {"type": "Image", "sprite": "button_next.svg", "raycastTarget": true},
              {"type": "Button", "pressedSprite": "button_ok.svg", "interactable": false}]},
            {"name": "Time", "components": [
              {"type": "RectTransform"},
              {"type": "Label", "text": "<color=#ff0000>1</color>", "fontSize": 40, "color": "#102030",
               "alignX": "Right", "alignY": "Bottom"}]}]}]}})",
                                "hud.json");
    Scene scene("Test");
    GameObject& root = prefab->Instantiate(scene);
    EXPECT_EQ(root.GetComponent<Canvas>()->SortOrder(), 4);
    GameObject& win = root.transform().GetChild(0).gameObject();
    // The anchors span the full 1280x720 screen, so the size is 1280 - 100 by 720 - 50, and the
    // default centre pivot splits the margins evenly into 50 and 25.
    EXPECT_EQ(win.GetComponent<RectTransform>()->ScreenRect(), (Rect{50, 25, 1180, 670}));
    auto* group = win.GetComponent<CanvasGroup>();
    EXPECT_EQ(group->Alpha(), 0);
    EXPECT_FALSE(group->Interactable());
    EXPECT_FALSE(group->BlocksRaycasts());
    auto* panel = win.GetComponent<Image>();
    // Compares the end of the name, so a directory in front of it doesn't matter.
    EXPECT_EQ(panel->GetSprite().Name().ends_with("panel.svg"), true);
    // The last two hex digits are alpha: 0x80 is 128 of 255.
    EXPECT_NEAR(panel->GetColor().a, 128 / 255.0f, 1e-6);
    EXPECT_TRUE(panel->PreserveAspect());

    GameObject& next = win.transform().GetChild(0).gameObject();
    auto* button = next.GetComponent<Button>();
    EXPECT_FALSE(button->Interactable());
    EXPECT_EQ(button->Transition(), ButtonTransition::SpriteSwap) << "a picture given means swap pictures";
    // The JSON names no target, so the button must pick up the Image on its own object.
    EXPECT_EQ(button->TargetGraphic(), next.GetComponent<Image>());
    // No anchors are given, so the default centre anchor applies: Win's centre (640, 360) plus
    // (10, 20) is the bottom-left corner, because the pivot is zero.
    EXPECT_EQ(next.GetComponent<RectTransform>()->ScreenRect(), (Rect{650, 380, 110, 110}));

    auto* label = win.transform().GetChild(1).gameObject().GetComponent<Label>();
    EXPECT_EQ(label->Parsed().PlainText(), "1");
    EXPECT_EQ(label->FontSize(), 40);
    EXPECT_EQ(label->AlignX(), TextAlignX::Right);
    EXPECT_EQ(label->AlignY(), TextAlignY::Bottom);
    // The field is absent from the JSON, so this pins the label's default.
    EXPECT_FALSE(label->RaycastTarget());
}

TEST(UiPrefab, BadFieldsAreReportedByName) {
    struct Case {
        const char* component;
        const char* message;
    };
    // The last case has two valid anchors in the wrong order, 0.6 above 0.4, and the error is
    // expected under anchorMax.
    const Case cases[] = {
        {R"({"type": "Label", "alignX": "Diagonal"})", "alignX"},
        {R"({"type": "Label", "fontSize": 0})", "fontSize"},
        {R"({"type": "CanvasGroup", "alpha": 2})", "alpha"},
        {R"({"type": "Button", "transition": "Wobble"})", "transition"},
        {R"({"type": "Image", "sprite": "no_such_art.svg"})", "sprite"},
        {R"({"type": "RectTransform", "pivot": "middle"})", "pivot"},
        {R"({"type": "RectTransform", "anchorMin": [-0.5, 0]})", "anchorMin"},
        {R"({"type": "RectTransform", "anchorMin": [0.6, 0], "anchorMax": [0.4, 1]})", "anchorMax"},
    };
    for (const Case& c : cases) {
        Log::SetQuiet(true);
        // A new capture for each case keeps an earlier case's message from satisfying a later
        // check. It spans both parsing and instantiation, so either step may report the error.
        Log::Capture log;
        auto prefab = Prefab::Parse(
            std::string(R"({"version": 1, "root": {"name": "Widget", "components": [)") + c.component + "]}}",
            "widget.json");
        Scene scene("Test");
        // A bad field must not stop the prefab from being parsed and instantiated.
        prefab->Instantiate(scene);
        Log::SetQuiet(false);
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message)) << c.component;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "widget.json")) << c.component;
    }
}
