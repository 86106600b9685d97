#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/CameraFollow.h"
#include "level/IPlayerView.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::View;

namespace {

class FakePlayer : public Engine::Component, public IPlayerView {
public:
    Gameplay::Game::ECS::GameEntity* Entity() const override { return nullptr; }
};

} // namespace

TEST(FocusArea, StandsOnTheTargetAndIsPushedByItsEdges) {
    Bounds2D b{{-0.5f, 0.5f}, {0.5f, 1.5f}};
    FocusArea area(b, {3, 5});
    EXPECT_EQ(area.left, -1.5f);
    EXPECT_EQ(area.right, 1.5f);
    EXPECT_EQ(area.bottom, 0.5f);
    EXPECT_EQ(area.top, 5.5f);
    EXPECT_EQ(area.centre, Engine::Vector2(0, 3));

    area.Update({{0.5f, 0.5f}, {1.5f, 1.5f}}); // one unit right, inside
    EXPECT_EQ(area.centre, Engine::Vector2(0, 3));
    area.Update({{1, 0.5f}, {2, 1.5f}}); // right side at 2
    EXPECT_EQ(area.left, -1);
    EXPECT_EQ(area.velocity, Engine::Vector2(0.5f, 0));
    area.Update({{1, -0.5f}, {2, 0.5f}}); // falls below the bottom
    EXPECT_EQ(area.bottom, -0.5f);
    EXPECT_EQ(area.top, 4.5f);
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
    scene.StartPending();
    EXPECT_EQ(cam.transform().Position(), Engine::Vector2(0, 4)) << "placed at once";
    EXPECT_EQ(CameraFollow::BoundsOf(body).Extents(), Engine::Vector2(0.5f, 0.5f));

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
    player.transform().SetPosition({5, 1});
    Engine::Time::BeginFrame(1.0f / 60);
    scene.LateUpdate();
    EXPECT_NEAR(cam.transform().Position().x, 0.5f, 1e-3f) << "paused: the camera holds still";
    Engine::Time::Reset();
}
