#include "social/FakeSocialPlatform.h"

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "level/CockroachHead.h"
#include "level/WinTrigger.h"
#include "social/GameSocialService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using Engine::Vector2;
using Gameplay::Game::View::CockroachHead;

namespace {

// A gameplay camera over a win zone and a UI camera over the crew, as the game scene
// lays them out; the head lives in the UI camera's world.
struct HeadScene {
    Engine::Scene scene{"head"};
    FakeSocialPlatform platform;
    Gameplay::Social::GameSocialService social{platform, 10};
    Engine::Camera* gameplay = nullptr;
    Engine::Camera* ui = nullptr;
    CockroachHead* head = nullptr;
    const Vector2 zone{3, 1};

    explicit HeadScene(int extraCameras = 0, bool uiFirst = false) {
        platform.signedIn = true;
        auto camera = [&](const char* name, Vector2 at, float size, bool tagged) {
            auto& go = scene.CreateGameObject(name);
            go.transform().SetPosition(at);
            if (tagged)
                go.SetTag("GamePlayCamera");
            auto& c = go.AddComponent<Engine::Camera>();
            c.SetOrthographicSize(size);
            return &c;
        };
        // The head must not depend on which camera was made first.
        if (uiFirst) {
            ui = camera("UI", {0, -50}, 4, false);
            gameplay = camera("Gameplay", {0, 0}, 5.333f, true);
        } else {
            gameplay = camera("Gameplay", {0, 0}, 5.333f, true);
            ui = camera("UI", {0, -50}, 4, false);
        }
        for (int i = 0; i < extraCameras; ++i)
            camera("Extra", {100, 100}, 1, false);
        auto& win = scene.CreateGameObject("Win Zone");
        win.transform().SetPosition(zone);
        win.AddComponent<Engine::BoxCollider2D>().SetIsTrigger(true);
        win.AddComponent<Gameplay::Game::View::WinTrigger>();
        auto& wall = scene.CreateGameObject("Wall");
        wall.transform().SetPosition({-3, 1});
        wall.AddComponent<Engine::BoxCollider2D>();
        head = &scene.CreateGameObject("Head").AddComponent<CockroachHead>();
        head->Construct(&social);
        head->transform().SetPosition(UiPointOver({-6, 3}));
    }
    /// The UI-world point drawn where the gameplay camera draws `gameplayPoint`.
    Vector2 UiPointOver(Vector2 gameplayPoint) const {
        return ui->ScreenToWorldPoint(gameplay->WorldToScreenPoint(gameplayPoint));
    }
    void Frame(bool step = true) {
        if (step)
            Engine::PhysicsWorld::StepScene(scene, 1.0f / 60);
        scene.StartPending();
        scene.Update();
        scene.EndFrame();
    }
    int Reports() const {
        return static_cast<int>(
            std::count_if(platform.calls.begin(), platform.calls.end(), [](const std::string& c) {
                return c.find("ach_fat_cockroach") != std::string::npos;
            }));
    }
};

} // namespace

TEST(CrewHead, OverTheWinZonesPlaceOnScreenItReportsOnce) {
    for (bool uiFirst : {false, true}) {
        SCOPED_TRACE(uiFirst ? "UI camera made first" : "gameplay camera made first");
        HeadScene s(0, uiFirst);
        s.Frame();
        s.head->transform().SetPosition(s.UiPointOver({-3, 1}));
        s.Frame();
        EXPECT_EQ(s.Reports(), 0) << "a wall is not the win zone";
        EXPECT_NEAR(s.head->UiPositionToGameplayWithTwoCameras().x, -3, 1e-3f);
        s.head->transform().SetPosition(s.UiPointOver(s.zone));
        s.Frame();
        EXPECT_EQ(s.Reports(), 1);
        EXPECT_TRUE(s.head->Eaten());
        s.head->transform().SetPosition(s.UiPointOver({-6, 3}));
        s.Frame();
        s.head->transform().SetPosition(s.UiPointOver(s.zone));
        s.Frame();
        EXPECT_EQ(s.Reports(), 1) << "once, however often it comes back";
    }
}

TEST(CrewHead, WithAThirdCameraItLogsAndNeverReports) {
    Engine::Log::SetQuiet(true);
    Engine::Log::Capture log;
    HeadScene s(1);
    s.Frame();
    Engine::Log::SetQuiet(false);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error, "Scene should contains only two cameras"), 1);
    s.head->transform().SetPosition(s.UiPointOver(s.zone));
    for (int i = 0; i < 3; ++i)
        s.Frame();
    EXPECT_EQ(s.Reports(), 0);
}

// The head skips asking the world while no zone is within reach: the reach must cover the
// far corners of a zone turned, scaled by its parent or set off its object, and a zone
// that moves onto a head standing still must still be found.
TEST(CrewHead, FindsAZoneAtItsFarCornerHoweverItIsPlacedAndOneThatComesToIt) {
    struct Layout {
        const char* what;
        float turn;
        Vector2 parentScale, offset, size;
        bool circle;
    };
    const Layout layouts[] = {
        {"plain", 0, {1, 1}, {0, 0}, {1, 1}, false},
        {"turned", 45, {1, 1}, {0, 0}, {4, 0.5f}, false},
        {"stretched by its parent", 0, {3, 0.5f}, {0, 0}, {2, 2}, false},
        {"turned under a grown parent", 30, {2, 2}, {0.5f, 0.25f}, {3, 1}, false},
        {"set off its object", 0, {1, 1}, {2.5f, 1.5f}, {1, 3}, false},
        {"round", 0, {2, 2}, {0.5f, 0}, {0.75f, 0.75f}, true},
    };
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.what);
        HeadScene s;
        auto* zone = s.scene.FindObjectOfType<Gameplay::Game::View::WinTrigger>();
        ASSERT_NE(zone, nullptr);
        auto& holder = s.scene.CreateGameObject("Holder");
        holder.transform().SetPosition({1, 2});
        holder.transform().SetLocalScale(l.parentScale);
        Engine::GameObject& z = zone->gameObject();
        z.transform().SetParent(&holder.transform(), false);
        z.transform().SetLocalPosition({0.5f, 0});
        z.transform().SetLocalRotation(l.turn);
        Engine::Collider2D* collider = nullptr;
        if (l.circle) {
            z.GetComponent<Engine::BoxCollider2D>()->SetEnabled(false);
            auto& c = z.AddComponent<Engine::CircleCollider2D>();
            c.SetRadius(l.size.x);
            c.SetIsTrigger(true);
            collider = &c;
        } else {
            auto* box = z.GetComponent<Engine::BoxCollider2D>();
            box->SetSize(l.size);
            collider = box;
        }
        collider->SetOffset(l.offset);
        for (int i = 0; i < 3; ++i)
            s.Frame();
        ASSERT_EQ(s.Reports(), 0);
        // Just inside the corner farthest from the object's centre.
        const Vector2 corner = l.circle ? Vector2{l.size.x * 0.97f, 0} : l.size * 0.48f;
        const Vector2 far = z.transform().TransformPoint(l.offset + corner);
        s.head->transform().SetPosition(s.UiPointOver(far));
        s.Frame();
        EXPECT_EQ(s.Reports(), 1) << "at " << far.x << ", " << far.y;
    }

    HeadScene s;
    for (int i = 0; i < 3; ++i)
        s.Frame();
    auto* zone = s.scene.FindObjectOfType<Gameplay::Game::View::WinTrigger>();
    zone->transform().SetPosition({-6, 3}); // onto the head
    for (int i = 0; i < 2; ++i)
        s.Frame();
    EXPECT_EQ(s.Reports(), 1) << "a zone moved onto a still head";
}

// A frame can pass without a physics step (a fast display, time slowed): the world then
// still holds a zone where it stood before code moved it, and the head must answer as the
// world does until the world has stepped.
TEST(CrewHead, UntilTheWorldStepsAMovedZoneIsFoundWhereTheWorldStillHasIt) {
    HeadScene s;
    for (int i = 0; i < 3; ++i)
        s.Frame();
    auto* zone = s.scene.FindObjectOfType<Gameplay::Game::View::WinTrigger>();
    zone->transform().SetPosition({20, 20});
    s.Frame(false); // the head sees the move, far from it
    s.head->transform().SetPosition(s.UiPointOver(s.zone));
    s.Frame(false);
    EXPECT_EQ(s.Reports(), 1) << "the world has not taken the move in yet";

    HeadScene later;
    for (int i = 0; i < 3; ++i)
        later.Frame();
    later.scene.FindObjectOfType<Gameplay::Game::View::WinTrigger>()->transform().SetPosition({20, 20});
    later.Frame(false);
    later.Frame(); // stepped: the zone has left
    later.head->transform().SetPosition(later.UiPointOver(later.zone));
    later.Frame(false);
    EXPECT_EQ(later.Reports(), 0) << "after a step the world has the zone where it went";
}

// Nothing of the head's own moves here, nor the zone: it must still see the zone come
// under it when the gameplay camera moves or zooms.
TEST(CrewHead, AStillHeadSeesTheZoneComeUnderItWhenTheCameraMovesOrZooms) {
    {
        HeadScene s;
        for (int i = 0; i < 3; ++i)
            s.Frame();
        s.gameplay->transform().SetPosition(s.zone - Vector2{-6, 3});
        s.Frame();
        EXPECT_EQ(s.Reports(), 1) << "the camera moved";
    }
    {
        HeadScene s;
        s.head->transform().SetPosition(s.UiPointOver(s.zone * 2)); // twice as far from the camera
        for (int i = 0; i < 3; ++i)
            s.Frame();
        ASSERT_EQ(s.Reports(), 0);
        s.gameplay->SetOrthographicSize(s.gameplay->OrthographicSize() / 2);
        s.Frame();
        EXPECT_EQ(s.Reports(), 1) << "the camera zoomed in";
    }
}
