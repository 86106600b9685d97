/*
 * Tests the camera's follow in layers: first the focus area alone, then the easing towards it,
 * then the limits that the level puts on the view. The focus area is a box that moves when the
 * player's collider pushes one of its edges, and the camera eases towards its centre. Frames are
 * driven by hand through Time::BeginFrame and LateUpdate, after StartPending has started the
 * components. Time is static, so its state carries over from one test to the next unless it is
 * reset.
 */
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/CameraFollow.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "level/IPlayerView.h"
#include "level/LevelBounds.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::View;

namespace {

class FakePlayer : public Engine::Component, public IPlayerView {
public:
    // Null is enough here: the follow works from the player's transform and collider.
    Gameplay::Game::ECS::GameEntity* Entity() const override { return nullptr; }
};

} // namespace

TEST(FocusArea, StandsOnTheTargetAndIsPushedByItsEdges) {
    Bounds2D b{{-0.5f, 0.5f}, {0.5f, 1.5f}};
    // The area is centred on the target sideways but stands on its lower edge: left is 0 - 3 / 2 =
    // -1.5, bottom is 0.5, top is 0.5 + 5 = 5.5, and the centre's height is (0.5 + 5.5) / 2 = 3.
    FocusArea area(b, {3, 5});
    EXPECT_EQ(area.left, -1.5f);
    EXPECT_EQ(area.right, 1.5f);
    EXPECT_EQ(area.bottom, 0.5f);
    EXPECT_EQ(area.top, 5.5f);
    EXPECT_EQ(area.centre, Engine::Vector2(0, 3));

    area.Update({{0.5f, 0.5f}, {1.5f, 1.5f}}); // one unit right, inside
    EXPECT_EQ(area.centre, Engine::Vector2(0, 3));
    // The target's right side passes the area's by 2 - 1.5 = 0.5, so the whole area shifts by that
    // much and keeps its width.
    area.Update({{1, 0.5f}, {2, 1.5f}}); // right side at 2
    EXPECT_EQ(area.left, -1);
    EXPECT_EQ(area.velocity, Engine::Vector2(0.5f, 0));
    area.Update({{1, -0.5f}, {2, 0.5f}}); // falls below the bottom
    EXPECT_EQ(area.bottom, -0.5f);
    EXPECT_EQ(area.top, 4.5f);
    // The velocity is the shift of the latest update alone: the earlier 0.5 to the right is gone.
    EXPECT_EQ(area.velocity, Engine::Vector2(0, -1));
}

TEST(CameraFollow, StartsOnTheBoxAndEasesAfterItWithoutOvershooting) {
    Engine::Time::Reset();
    Engine::Scene scene("camera");
    auto& player = scene.CreateGameObject("Player");
    player.AddComponent<FakePlayer>();
    auto& body = player.AddComponent<Engine::BoxCollider2D>();
    player.transform().SetPosition({0, 1});
    auto& cam = scene.CreateGameObject("Camera").AddComponent<CameraFollow>();
    cam.focusAreaSize = {3, 5};
    cam.verticalOffset = 1;
    // Starting is put off until this call, so the sizes set above are in place when the camera
    // first takes its position. The box spans y 0.5 to 1.5, the area's centre is at 3, and the
    // offset of 1 makes 4.
    scene.StartPending();
    EXPECT_EQ(cam.transform().Position(), Engine::Vector2(0, 4)) << "placed at once";
    EXPECT_EQ(CameraFollow::BoundsOf(body).Extents(), Engine::Vector2(0.5f, 0.5f));

    // The area's right edge is at 1.5, so it is pushed by 0.5 and the camera has 0.5 to go. Two
    // seconds of frames must bring it there without a step back or past the goal.
    player.transform().SetPosition({1.5f, 1}); // right side at 2
    float last = 0;
    for (int i = 0; i < 120; ++i) {
        Engine::Time::BeginFrame(1.0f / 60);
        scene.LateUpdate();
        float x = cam.transform().Position().x;
        EXPECT_GE(x, last);
        EXPECT_LE(x, 0.5f);
        last = x;
    }
    EXPECT_NEAR(last, 0.5f, 1e-3f);
    EXPECT_EQ(cam.transform().Position().y, 4) << "no vertical push";

    Engine::Time::SetTimeScale(0);
    // The player is now far outside the area, so a camera that still moved at time scale 0 would
    // show it.
    player.transform().SetPosition({5, 1});
    Engine::Time::BeginFrame(1.0f / 60);
    scene.LateUpdate();
    EXPECT_NEAR(cam.transform().Position().x, 0.5f, 1e-3f) << "paused: the camera holds still";
    Engine::Time::Reset();
}

namespace {

// A camera 4 units tall on the 16:9 screen (7.11 wide) following a unit box.
struct BoundedCamera {
    Engine::Scene scene{"bounded"};
    // Both references are made from the scene, so the scene must stay declared before them.
    Engine::GameObject& player = scene.CreateGameObject("Player");
    Engine::GameObject& cameraObject = scene.CreateGameObject("Camera");
    CameraFollow* follow = nullptr;

    BoundedCamera() {
        Engine::Time::Reset();
        player.AddComponent<FakePlayer>();
        player.AddComponent<Engine::BoxCollider2D>();
        cameraObject.AddComponent<Engine::Camera>().SetOrthographicSize(2);
        follow = &cameraObject.AddComponent<CameraFollow>();
        follow->focusAreaSize = {3, 3};
    }
    // The bounds are relative to the root's position: min x -15 on a root at x 5 gives a left edge
    // at -10 in the world.
    LevelBounds& Level(Engine::Vector2 at, Engine::Vector2 min, Engine::Vector2 max) {
        auto& root = scene.CreateGameObject("Level");
        root.transform().SetPosition(at);
        auto& bounds = root.AddComponent<LevelBounds>();
        bounds.min = min;
        bounds.max = max;
        return bounds;
    }
    Engine::Vector2 Camera() const { return cameraObject.transform().Position(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Engine::Time::BeginFrame(1.0f / 60);
            scene.LateUpdate();
        }
    }
};

} // namespace

TEST(CameraFollow, TheViewNeverLeavesTheLevelBounds) {
    BoundedCamera c;
    c.Level({5, 0}, {-15, -1}, {15, 9}); // x -10..20, y -1..9
    c.scene.StartPending();
    const float halfWidth = 2 * 16.0f / 9;
    // The unit box at the origin puts the area's bottom at -0.5 and its centre at 1. With half a
    // view of 2 below it, the view ends exactly at the level's floor of -1.
    EXPECT_NEAR(c.Camera().y, 1, 1e-5f) << "placed at once, already inside: the bottom edge";
    struct Step {
        Engine::Vector2 player;
        Engine::Vector2 camera;
    };
    const Step steps[] = {
        {{-30, 0}, {-10 + halfWidth, 1}}, // far left, below the floor
        {{0, 4}, {-1, 3}},                // inside: the camera is free
        {{40, 30}, {20 - halfWidth, 7}},  // far right and far above
    };
    // The steps share one camera and their order matters, because the area remembers which side
    // pushed it. Coming from the far left, the player at x 0 pushes the right edge to 0.5, so the
    // centre is 0.5 - 1.5 = -1; coming from the right it would be 1.
    for (const Step& s : steps) {
        c.player.transform().SetPosition(s.player);
        c.Frames(240);
        EXPECT_NEAR(c.Camera().x, s.camera.x, 1e-3f) << s.player.x << ", " << s.player.y;
        EXPECT_NEAR(c.Camera().y, s.camera.y, 1e-3f) << s.player.x << ", " << s.player.y;
    }
    // Back from the edge, the ease starts at once: no speed was stored up against it.
    c.player.transform().SetPosition({0, 4});
    c.Frames(1);
    EXPECT_LT(c.Camera().x, 20 - halfWidth);
}

TEST(CameraFollow, ALevelSmallerThanTheViewIsCentredAndBoundsSpawnedLaterStillCount) {
    BoundedCamera c;
    c.scene.StartPending();
    EXPECT_EQ(c.Camera(), Engine::Vector2(0, 1)) << "no bounds: the plain follow";
    // In the world the level spans x 1 to 3, while the view is about 7.11 wide. No position fits,
    // so the camera takes the middle, 2, wherever the player is.
    c.Level({2, 0}, {-1, -1}, {1, 10}); // 2 wide: narrower than the view
    // The camera has started already; this second call starts the new bounds.
    c.scene.StartPending();
    c.player.transform().SetPosition({-6, 0});
    c.Frames(120);
    EXPECT_NEAR(c.Camera().x, 2, 1e-5f) << "centred on the narrow level";
}

TEST(CameraFollow, AFocusAreaNotLargerThanThePlayerIsRefused) {
    // One size equals the collider's width and the other is below its height, so both axes are
    // checked, and equality counts as too small.
    for (Engine::Vector2 size : {Engine::Vector2(1, 3), Engine::Vector2(3, 0.5f)}) {
        BoundedCamera c;
        c.follow->focusAreaSize = size;
        Engine::Log::Capture log;
        Engine::Log::SetQuiet(true);
        c.scene.StartPending();
        Engine::Log::SetQuiet(false);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "must be larger than the player's collider (1, 1)"))
            << size.x << ", " << size.y;
        c.player.transform().SetPosition({5, 5});
        c.Frames(30);
        // The camera is not even placed at the start: an accepted area would have put it at (0,
        // 1).
        EXPECT_EQ(c.Camera(), Engine::Vector2(0, 0)) << "the camera does not follow";
    }
}
