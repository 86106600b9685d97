/*
 * Checks how a camera maps world units to screen pixels and back, from its world position, size,
 * viewport and the screen size. Later tests check that values which would break the mapping are
 * refused and that the culling mask picks layers.
 */
#include "engine/render/Camera.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using namespace Engine;

namespace {

// One world point and the screen point it must land on; each row is checked in both directions.
struct ConversionCase {
    const char* name;
    float size;
    Vector2 cameraPosition;
    Rect viewport;
    Vector2 world;
    Vector2 screen;
};

void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

} // namespace

// Screen space is 1280x720 logical pixels, origin bottom-left, y up; 2 * size world
// units fill the viewport's height.
TEST(Camera, ConvertsBetweenWorldAndScreenBothWays) {
    // With size 5 the 720 pixels of height show 10 units, so one unit is 72 pixels; with size 2.5
    // it is 144. The right-half viewport is centred on x = 960 and keeps the full height, so still
    // 72. The bottom-half one is 360 pixels high, so 36 to a unit: 5 units above its centre at 180
    // gives 360.
    const ConversionCase cases[] = {
        {"centre", 5, {0, 0}, {0, 0, 1, 1}, {0, 0}, {640, 360}},
        {"top edge", 5, {0, 0}, {0, 0, 1, 1}, {0, 5}, {640, 720}},
        {"bottom-left corner", 5, {0, 0}, {0, 0, 1, 1}, {-5 * 16.0f / 9, -5}, {0, 0}},
        {"moved camera, smaller size", 2.5f, {10, -3}, {0, 0, 1, 1}, {11, -3}, {640 + 144, 360}},
        {"right-half viewport", 5, {0, 0}, {0.5f, 0, 0.5f, 1}, {1, 1}, {960 + 72, 360 + 72}},
        {"bottom-half viewport", 5, {2, 2}, {0, 0, 1, 0.5f}, {2, 7}, {640, 180 + 180}},
    };
    for (const auto& c : cases) {
        Scene scene("Test");
        auto& go = scene.CreateGameObject("camera");
        go.transform().SetPosition(c.cameraPosition);
        auto& cam = go.AddComponent<Camera>();
        cam.SetOrthographicSize(c.size);
        cam.SetViewport(c.viewport);
        ExpectNear(cam.WorldToScreenPoint(c.world), c.screen, c.name);
        ExpectNear(cam.ScreenToWorldPoint(c.screen), c.world, c.name);
    }
}

TEST(Camera, FollowsItsWorldPositionThroughParentsAndScreenSize) {
    Scene scene("Test");
    auto& rig = scene.CreateGameObject("rig");
    rig.transform().SetPosition({3, 4});
    auto& go = scene.CreateGameObject("camera", &rig.transform());
    go.transform().SetLocalPosition({1, 0});
    auto& cam = go.AddComponent<Camera>();
    ExpectNear(cam.ScreenToWorldPoint({640, 360}), {4, 4}, "parented camera looks from its world position");

    // 480 pixels over 10 units make 48 to a unit, so y = 9, 5 above the camera, is the top edge.
    // The width shown grows to 640 / 48, about 13.3 units.
    cam.SetScreenSize(640, 480);
    ExpectNear(cam.WorldToScreenPoint({4, 9}), {320, 480}, "screen size changes the mapping");
    Rect view = cam.WorldView();
    EXPECT_NEAR(view.x, 4 - 5 * 640.0f / 480, 1e-4f);
    EXPECT_NEAR(view.height, 10, 1e-4f);
}

TEST(Camera, RefusesSizesAndViewportsThatCannotMap) {
    Scene scene("Test");
    auto& cam = scene.CreateGameObject("camera").AddComponent<Camera>();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN fails every ordered comparison, so a check for size <= 0 alone would let it in.
    for (float bad : {0.0f, -1.0f, nan, std::numeric_limits<float>::infinity()})
        EXPECT_THROW(cam.SetOrthographicSize(bad), std::invalid_argument) << bad;
    for (Rect bad : {Rect{0, 0, 0, 1}, Rect{0, 0, 1, -1}, Rect{nan, 0, 1, 1}})
        EXPECT_THROW(cam.SetViewport(bad), std::invalid_argument);
    EXPECT_THROW(cam.SetScreenSize(0, 720), std::invalid_argument);
    EXPECT_EQ(cam.OrthographicSize(), 5) << "a refused value leaves the old one";

    EXPECT_TRUE(cam.Sees(0));
    cam.SetCullingMask(1u << 5);
    EXPECT_TRUE(cam.Sees(5));
    EXPECT_FALSE(cam.Sees(4));
    // Shifting a 32-bit mask by 32 is undefined in C++, so the range has to be tested before the
    // bit.
    EXPECT_FALSE(cam.Sees(32)) << "layers outside 0..31 are never seen";
}
