/*
 * Checks how a RectTransform turns anchors, pivot, position and size delta into a rectangle on a
 * 1280x720 screen. A table of parent-and-child cases covers the arithmetic, and two further tests
 * build deeper trees to cover nesting, scaling and canvases. Expected values are plain numbers
 * measured from the bottom-left corner, so they don't lean on the code under test. Each test makes
 * its own Screen, which resets the shared input state when it is built and again when it goes.
 */
#include "UiTestKit.h"

#include <gtest/gtest.h>

using namespace Engine;

namespace {

struct LayoutCase {
    const char* name;
    // Anchors are fractions of the parent's size and the pivot is a fraction of the child's own
    // size. The child's size is the anchor span plus sizeDelta, so sizeDelta is the full size
    // where the two anchors coincide and a margin where they differ.
    Vector2 anchorMin, anchorMax, pivot, position, sizeDelta;
    Rect parent; ///< the parent element's rect (the canvas when it is the whole screen)
    Rect expected;
};

class UiLayout : public testing::TestWithParam<LayoutCase> {};

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-3f);
    EXPECT_NEAR(got.y, want.y, 1e-3f);
    EXPECT_NEAR(got.width, want.width, 1e-3f);
    EXPECT_NEAR(got.height, want.height, 1e-3f);
}

} // namespace

TEST_P(UiLayout, PlacesTheRectInItsParent) {
    const LayoutCase& c = GetParam();
    UiKit::Screen ui;
    // The parent: a fixed box at the given place (bottom-left pivot).
    GameObject& parent = ui.scene.CreateGameObject("Parent", &ui.canvasObject.transform());
    auto& prt = parent.AddComponent<RectTransform>();
    // Equal anchors give a span of zero, so the size delta below is the whole size of the box, and
    // the zero pivot makes the position its bottom-left corner.
    prt.SetAnchors({0, 0}, {0, 0});
    prt.SetPivot({0, 0});
    prt.SetAnchoredPosition({c.parent.x, c.parent.y});
    prt.SetSizeDelta({c.parent.width, c.parent.height});

    GameObject& child = ui.scene.CreateGameObject("Child", &parent.transform());
    auto& rt = child.AddComponent<RectTransform>();
    rt.SetAnchors(c.anchorMin, c.anchorMax);
    rt.SetPivot(c.pivot);
    rt.SetAnchoredPosition(c.position);
    rt.SetSizeDelta(c.sizeDelta);
    ExpectRect(rt.ScreenRect(), c.expected);
    // Confirms that the parent landed where the table says, so a misplaced parent isn't mistaken
    // for a wrong child.
    ExpectRect(rt.ParentRect(), c.parent);
}

// In stretch_full_with_margins the width is 400 - 40 = 360 about a centre at 100 + 200 = 300, so x
// is 300 - 180 = 120. The top strip has its pivot on the upper edge at 400, so y is 400 - 60 =
// 340. The oversized case gives 400 - 500 = -100, which must come out as width 0 at the pivot's x
// of 200.
INSTANTIATE_TEST_SUITE_P(Table, UiLayout,
                         testing::Values(LayoutCase{"centre_anchor_fixed_size",
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {100, 50},
                                                    {0, 0, 1280, 720},
                                                    {590, 335, 100, 50}},
                                         LayoutCase{"top_right_corner_offset",
                                                    {1, 1},
                                                    {1, 1},
                                                    {1, 1},
                                                    {-20, -10},
                                                    {200, 80},
                                                    {0, 0, 1280, 720},
                                                    {1060, 630, 200, 80}},
                                         LayoutCase{"bottom_left_pivot",
                                                    {0, 0},
                                                    {0, 0},
                                                    {0, 0},
                                                    {30, 40},
                                                    {10, 10},
                                                    {0, 0, 1280, 720},
                                                    {30, 40, 10, 10}},
                                         LayoutCase{"stretch_full_with_margins",
                                                    {0, 0},
                                                    {1, 1},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {-40, -20},
                                                    {100, 100, 400, 300},
                                                    {120, 110, 360, 280}},
                                         LayoutCase{"stretch_horizontally_top_strip",
                                                    {0, 1},
                                                    {1, 1},
                                                    {.5f, 1},
                                                    {0, 0},
                                                    {0, 60},
                                                    {100, 100, 400, 300},
                                                    {100, 340, 400, 60}},
                                         LayoutCase{"anchor_span_offset_by_position",
                                                    {.25f, .5f},
                                                    {.75f, .5f},
                                                    {.5f, .5f},
                                                    {10, 0},
                                                    {0, 20},
                                                    {0, 0, 400, 200},
                                                    {110, 90, 200, 20}},
                                         LayoutCase{"oversized_negative_delta_is_empty",
                                                    {0, 0},
                                                    {1, 1},
                                                    {.5f, .5f},
                                                    {0, 0},
                                                    {-500, -20},
                                                    {0, 0, 400, 200},
                                                    {200, 10, 0, 180}}),
                         [](const testing::TestParamInfo<LayoutCase>& info) {
                             // googletest puts this into the test's name, so a new case needs a
                             // name that is unique and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(UiLayoutNesting, ChildrenFollowParentsAndScaleAboutThePivot) {
    UiKit::Screen ui;
    GameObject& panel = ui.Box("Panel", {640, 360}, {400, 200});
    GameObject& title = ui.scene.CreateGameObject("Title", &panel.transform());
    auto& trt = title.AddComponent<RectTransform>();
    trt.SetAnchors({0, 1}, {1, 1});
    trt.SetPivot({0.5f, 1});
    trt.SetSizeDelta({-20, 40});
    trt.SetAnchoredPosition({0, -10});
    // The width is 400 - 20 = 380 centred on 640, hence x 450. The top lies 10 below the panel's
    // upper edge at 460, hence y 450 - 40 = 410.
    ExpectRect(trt.ScreenRect(), {450, 410, 380, 40});

    // An object without a RectTransform in between is see-through.
    GameObject& holder = ui.scene.CreateGameObject("Holder", &panel.transform());
    GameObject& corner = ui.Box("Corner", {0, 0}, {10, 10}, &holder);
    // The panel's corner (440, 260) is the origin here, less half of the box's size of 10.
    ExpectRect(corner.GetComponent<RectTransform>()->ScreenRect(), {435, 255, 10, 10});

    // Moving the parent moves the children.
    panel.GetComponent<RectTransform>()->SetAnchoredPosition({240, 160});
    ExpectRect(trt.ScreenRect(), {50, 210, 380, 40});

    // Scaling the panel by half shrinks it about its centre, and its children with it.
    panel.transform().SetLocalScale({0.5f, 0.5f});
    ExpectRect(panel.GetComponent<RectTransform>()->ScreenRect(), {140, 110, 200, 100});
    // Distances from the panel's pivot (240, 160) are halved: x goes from 50 to 240 - 190 / 2 =
    // 145, and y from 210 to 160 + 50 / 2 = 185.
    ExpectRect(trt.ScreenRect(), {145, 185, 190, 20});
}

TEST(UiLayoutNesting, ACanvasIsAlwaysTheWholeScreen) {
    UiKit::Screen ui;
    auto& rt = ui.canvasObject.AddComponent<RectTransform>();
    // This size must have no effect, because the object also holds a Canvas.
    rt.SetSizeDelta({10, 10});
    ExpectRect(rt.ScreenRect(), {0, 0, 1280, 720});
    GameObject& inner =
        ui.scene.CreateGameObject("Inner", &ui.Box("Outer", {100, 100}, {50, 50}).transform());
    // The canvas makes Inner's area the whole screen again. Measured from Outer, whose corner is
    // at (75, 75), the item would be at (70, 70) instead of (-5, -5).
    inner.AddComponent<Canvas>();
    GameObject& item = ui.Box("Item", {0, 0}, {10, 10}, &inner);
    ExpectRect(item.GetComponent<RectTransform>()->ScreenRect(), {-5, -5, 10, 10});
}
