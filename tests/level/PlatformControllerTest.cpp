/*
 * Runs a platform through whole world frames and checks how it carries the hero and how its sound
 * follows a leg. Carrying means that the hero's transform becomes a child of the platform's: it
 * begins while the hero touches the platform from above the marker and ends with the touch. The
 * sound passes from start to a looping move to stop, and then holds through the rest.
 * PlatformWorld keeps pointers to the marker and the audio source, so a test can shift the one and
 * read the other between frames.
 */
#include "HazardKit.h"

#include "level/PlatformController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Gameplay::Game::View;
using HazardKit::World;

namespace {

struct PlatformWorld : World {
    std::shared_ptr<const Engine::AudioClip> start = HazardKit::Tone("start", 0.2f);
    std::shared_ptr<const Engine::AudioClip> move = HazardKit::Tone("move", 0.5f);
    std::shared_ptr<const Engine::AudioClip> stop = HazardKit::Tone("stop", 0.2f);
    PlatformController* platform = nullptr;
    Engine::AudioSource* audio = nullptr;
    Engine::GameObject* marker = nullptr;

    /// A 2-unit platform at the origin travelling `path`, its marker `markerHeight` above its centre.
    explicit PlatformWorld(std::vector<Engine::Vector2> path = {{0, 0}, {4, 0}}, float markerHeight = 0.15f,
                           float speed = 2, float wait = 1) {
        // The builder captures by reference and moves path out, so it may run only once and only
        // during this constructor.
        Engine::GameObject& go =
            Make([&](Engine::Scene& s, Engine::Transform* parent) -> Engine::GameObject& {
                auto& o = s.CreateGameObject("Platform", parent);
                o.AddComponent<Engine::Rigidbody2D>().SetBodyType(Engine::RigidbodyType2D::Kinematic);
                o.AddComponent<Engine::BoxCollider2D>().SetSize({2, 0.3f});
                audio = &o.AddComponent<Engine::AudioSource>();
                marker = &s.CreateGameObject("Top", &o.transform());
                marker->transform().SetLocalPosition({0, markerHeight});
                auto& p = o.AddComponent<PlatformController>();
                p.localWaypoints = std::move(path);
                p.speed = speed;
                p.waitTime = wait;
                p._point = marker;
                p._audioSource = audio;
                p._start = start;
                p._move = move;
                p._stop = stop;
                return o;
            });
        platform = go.GetComponent<PlatformController>();
    }
    // Compares the clip pointers themselves. "none" means no clip was ever set, and "?" means one
    // that is not from this fixture.
    std::string ClipName() const {
        const auto& c = audio->Clip();
        return c == start ? "start" : c == move ? "move" : c == stop ? "stop" : c ? "?" : "none";
    }
};

Engine::GameObject& FallingPlayer(World& w, Engine::Vector2 at) {
    Engine::GameObject& hero = w.Player(at);
    hero.GetComponent<Engine::Rigidbody2D>()->SetGravityScale(1);
    return hero;
}

} // namespace

TEST(PlatformController, CarriesOnlyAboveTheMarkerFromTheFirstFrameAbove) {
    // The box is 0.3 high, so its top lies at 0.15, well below a marker at 0.6.
    PlatformWorld w({{0, 0}, {4, 0}}, 0.6f);
    w.platform->_movingAtStart = false;
    Engine::GameObject& hero = FallingPlayer(w, {0, 1.5f});
    ASSERT_TRUE(w.FramesUntil(
        [&] {
            // A small fall speed alone would also hold at the very start, before the hero has
            // begun to drop from 1.5; the height test rules that out.
            return hero.GetComponent<Engine::Rigidbody2D>()->Velocity().y > -0.01f &&
                   hero.transform().Position().y < 0.5f;
        },
        120))
        << "the hero lands on the platform";
    w.Frames(5);
    EXPECT_EQ(w.platform->Carried(), nullptr) << "standing lower than the marker (0.6 above the centre)";
    EXPECT_EQ(hero.transform().Parent(), nullptr);

    // Level with the top of the box, so the hero who has not moved is now above the marker.
    w.marker->transform().SetLocalPosition({0, 0.15f});
    w.Frame();
    EXPECT_EQ(w.platform->Carried(), &hero) << "the test runs every frame, the platform standing still";
    EXPECT_EQ(hero.transform().Parent(), &w.platform->transform());

    w.platform->Do();
    // The platform still stands at x = 0, so this is also the hero's offset from it, which is how
    // it is used after the ride.
    float heroX = hero.transform().Position().x;
    // One second at 2 units/s moves the platform 2 units; the check asks for more than 1.
    w.Frames(60);
    EXPECT_GT(hero.transform().Position().x, heroX + 1.0f) << "the hero travels with the platform";
    EXPECT_NEAR(hero.transform().Position().x - w.platform->transform().Position().x, heroX, 0.05f);

    // Far above the hero, so the height test would now fail if it were applied again.
    w.marker->transform().SetLocalPosition({0, 2});
    w.Frame();
    EXPECT_EQ(w.platform->Carried(), &hero) << "once carried, carried until the touch ends";

    hero.transform().SetPosition({hero.transform().Position().x, 6});
    w.Frames(2);
    EXPECT_EQ(w.platform->Carried(), nullptr);
    EXPECT_EQ(hero.transform().Parent(), nullptr) << "the hero gets its old parent back";
}

TEST(PlatformController, ATouchFromTheSideIsNotCarried) {
    PlatformWorld w;
    w.platform->_movingAtStart = false;
    // The platform's left edge is at x = -1. At 3 units/s the hero covers up to 1 unit in 20
    // frames, enough to touch the side, with his centre below the marker at 0.15.
    Engine::GameObject& hero = w.Player({-1.6f, 0});
    hero.GetComponent<Engine::Rigidbody2D>()->SetVelocity({3, 0});
    w.Frames(20);
    EXPECT_EQ(w.platform->Carried(), nullptr);
    EXPECT_EQ(hero.transform().Parent(), nullptr);
}

TEST(PlatformController, SoundFollowsTheLegAndRestartsAfterARest) {
    // The leg takes 4 / 2 = 2 s, or 120 frames, and the rest 30 frames.
    PlatformWorld w({{0, 0}, {4, 0}}, 0.15f, 2, 0.5f);
    std::vector<std::string> clips;
    auto note = [&] {
        // Only changes are noted, so a clip held over many frames appears once.
        if (clips.empty() || clips.back() != w.ClipName())
            clips.push_back(w.ClipName());
    };
    for (int i = 0; i < 120; ++i) {
        w.Frame();
        note();
        if (w.ClipName() == "move")
            EXPECT_TRUE(w.audio->Loop());
        else
            EXPECT_FALSE(w.audio->Loop());
    }
    EXPECT_EQ(clips, (std::vector<std::string>{"start", "move", "stop"}));
    w.Frames(20); // resting: no progress, the arrival sound plays out
    EXPECT_EQ(w.ClipName(), "stop");
    // 40 frames since the arrival, past the 30 of rest, so the next leg has just begun.
    w.Frames(20);
    EXPECT_EQ(w.ClipName(), "start") << "the next departure selects the start sound again";
}

TEST(PlatformController, AStopMidLegKeepsTheTravelLoop) {
    PlatformWorld w;
    // Halfway along the 120-frame leg, with the start sound over.
    w.Frames(60);
    ASSERT_EQ(w.ClipName(), "move");
    w.platform->Do();
    w.Frames(60);
    EXPECT_EQ(w.ClipName(), "move");
    EXPECT_TRUE(w.audio->Loop());
    EXPECT_TRUE(w.audio->IsPlaying());
}

TEST(PlatformController, SoundOffNeverTouchesTheSource) {
    PlatformWorld w;
    w.sound->EnableSound(false);
    // Handed over after the switch, so the platform receives a service that is already off.
    w.platform->Construct(w.sound);
    // Covers 120 frames of travel, 60 of rest and 20 of the next leg, so departure, travel and
    // arrival each get their chance to set a clip.
    w.Frames(200);
    EXPECT_EQ(w.audio->Clip(), nullptr);
    EXPECT_FALSE(w.audio->IsPlaying());
}
