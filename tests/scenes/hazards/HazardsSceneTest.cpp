// The Hazards scene as a player meets it: the real scene file, headless, driven by the
// keyboard or by placing the hero.

#include "app/Game.h"
#include "app/SceneManager.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/ui/Label.h"
#include "level/AdsView.h"
#include "level/Damagable.h"
#include "level/DamageWithPauses.h"
#include "level/FlyObject.h"
#include "level/KnifeController.h"
#include "level/KnifeView.h"
#include "level/PlatformController.h"
#include "level/Saw.h"
#include "level/Switcher.h"
#include "level/WinTrigger.h"
#include "simulation/PlayerView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

using namespace Gameplay::Game::View;

namespace {

// Saves go to a folder of their own under the system's temporary directory, away from a player's
// data. All tests here share that folder.
App::GameOptions Options() {
    App::GameOptions o;
    o.headless = true;
    o.scene = "Hazards";
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-hazards-test").string();
    return o;
}

class HazardsRun {
public:
    // The comma runs Reset before the options are made and the game is built, so a key left held
    // by an earlier test cannot reach the first frame.
    HazardsRun() : _game((Engine::Input::Reset(), Options())) {}
    ~HazardsRun() { Engine::Input::Reset(); }

    // Looked up on every call because a restart replaces the scene. References taken from Hero or
    // Object do not outlive it either.
    Engine::Scene& Scene() { return *_game.Scenes().CurrentScene(); }
    PlayerView& Hero() { return *Scene().FindObjectOfType<PlayerView>(true); }
    Engine::GameObject& Object(const std::string& name) {
        Engine::GameObject* go = Scene().Find(name);
        // Fails with the missing name, where a null pointer would crash at the caller without
        // telling which object was asked for.
        if (!go)
            throw std::runtime_error("the Hazards scene has no object named '" + name + "'");
        return *go;
    }
    std::string Status() { return Object("Status").GetComponent<Engine::Label>()->Text(); }
    /// Puts the hero at rest at `at` (its body follows before the next step).
    void Place(Engine::Vector2 at) {
        Hero().transform().SetPosition(at);
        // Without this the body would carry its old running or falling speed on from the new
        // place.
        Hero().gameObject().GetComponent<Engine::Rigidbody2D>()->SetVelocity({0, 0});
    }
    App::Game& Game() { return _game; }
    void Frame() { _game.Frame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Runs a frame before each check, so at least one frame passes even if the condition already
    // holds. A limit of 0 returns false without checking.
    template <class F> bool FramesUntil(F&& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            Frame();
            if (done())
                return true;
        }
        return false;
    }

private:
    App::Game _game;
};

} // namespace

TEST(HazardsScene, HoldsOneOfEachLevelObjectAndBuildsCleanly) {
    // Starts before the game is built, so errors from loading the scene are caught too.
    Engine::Log::Capture log;
    HazardsRun run;
    run.Frames(2);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0)
        << (log.Entries().empty() ? "" : log.Entries()[0].message);
    Engine::Scene& s = run.Scene();
    EXPECT_EQ(s.FindObjectsOfType<Saw>(true).size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<KnifeController>(true).size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<DamageWithPauses>(true).size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<PlatformController>(true).size(), 2u) << "a platform and a lift";
    EXPECT_EQ(s.FindObjectsOfType<WinTrigger>(true).size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<FlyObject>(true).size(), 2u) << "the fly and the oven's flames";
    EXPECT_EQ(s.FindObjectsOfType<AdsView>(true).size(), 1u);
    EXPECT_EQ(s.FindObjectsOfType<Switcher>(true).size(), 1u);
    int forks = 0;
    // Other hazards may be Damagable as well, so forks are told apart by weapon type and not by
    // the length of the list.
    for (Damagable* d : s.FindObjectsOfType<Damagable>(true))
        forks += d->WeaponType() == Gameplay::Game::WeaponType::Fork ? 1 : 0;
    EXPECT_EQ(forks, 1);
}

TEST(HazardsScene, RunningIntoTheForkKillsOnceShowsItAndRestartsAfterTwoSeconds) {
    HazardsRun run;
    run.Frames(2);
    // Kept only to compare addresses: it tells whether the scene has been replaced, and must not
    // be followed after the restart.
    Engine::Scene* first = &run.Scene();
    Engine::Input::SetKey(Engine::Key::Right, true);
    ASSERT_TRUE(run.FramesUntil([&] { return run.Status().find("killed") != std::string::npos; }, 180))
        << run.Status();
    // Released at once, or the hero of the next round would run into the fork again.
    Engine::Input::SetKey(Engine::Key::Right, false);
    EXPECT_NE(run.Status().find("Fork #1"), std::string::npos) << "[" << run.Status() << "]";
    // At 60 frames per second, 100 frames are about 1.67 s, short of the 2 s wait; the 40 below
    // bring it to about 2.33 s, past it.
    run.Frames(100);
    EXPECT_EQ(&run.Scene(), first) << "the scene stays for 2 s";
    run.Frames(40);
    ASSERT_NE(&run.Scene(), first) << "then starts again";
    // The new scene needs a frame before its status line can tell about the last run.
    run.Frame();
    EXPECT_NE(run.Status().find("Last run: killed by Fork #1"), std::string::npos)
        << "the new round tells how the last one ended: " << run.Status();
}

TEST(HazardsScene, TheWinZoneWinsOnceWithTheStopwatch) {
    HazardsRun run;
    // Thirty frames put the stopwatch at 0.5 s. The text "0.5" leaves room for a win up to 0.6 s,
    // about six frames after the hero is placed.
    run.Frames(30);
    WinTrigger& zone = *run.Scene().FindObjectOfType<WinTrigger>(true);
    run.Place(zone.transform().Position() + Engine::Vector2{0, 0.4f});
    ASSERT_TRUE(run.FramesUntil([&] { return zone.Won(); }, 10));
    EXPECT_NE(run.Status().find("won in 0.5"), std::string::npos) << run.Status();
    // The hero is left in the zone for another half second, and the win must stand.
    run.Frames(30);
    EXPECT_TRUE(zone.Won());
}

TEST(HazardsScene, TheLeverStopsAndStartsThePlatform) {
    HazardsRun run;
    run.Frames(2);
    auto& platform = *run.Object("Platform").GetComponent<PlatformController>();
    auto& lever = *run.Object("Lever").GetComponent<Switcher>();
    ASSERT_TRUE(platform.IsMoving());
    // The lever is worked directly, so neither the hero's position nor the interact key plays a
    // part.
    lever.Interact();
    EXPECT_FALSE(platform.IsMoving());
    Engine::Vector2 at = platform.transform().Position();
    run.Frames(60);
    // Compared exactly after a second of frames: a stopped platform must not drift at all.
    EXPECT_EQ(platform.transform().Position(), at);
    lever.Interact();
    EXPECT_TRUE(platform.IsMoving());
}

TEST(HazardsScene, TheHeroRidesThePlatform) {
    HazardsRun run;
    run.Frames(2);
    auto& platform = *run.Object("Platform").GetComponent<PlatformController>();
    // Slightly above the platform, so the hero drops onto it and is picked up by contact.
    run.Place(platform.transform().Position() + Engine::Vector2{0, 0.6f});
    ASSERT_TRUE(run.FramesUntil([&] { return platform.Carried() != nullptr; }, 30));
    // Measured only once the platform carries the hero, so sliding while landing does not count.
    float offset = run.Hero().transform().Position().x - platform.transform().Position().x;
    float start = run.Hero().transform().Position().x;
    run.Frames(90);
    // Shows that the platform has really moved; with both at rest the offset check below would
    // pass without proving anything.
    EXPECT_NE(run.Hero().transform().Position().x, start) << "the platform carries the hero";
    EXPECT_NEAR(run.Hero().transform().Position().x - platform.transform().Position().x, offset, 0.05f);
}

TEST(HazardsScene, KnivesFlyFromThePoolWithoutNewObjects) {
    HazardsRun run;
    run.Place({-10, 0.37f}); // far from the knives
    run.Frames(160);
    auto* pool = run.Game().Scenes().CurrentContainer()->TryResolve<KnifeView::Pool>();
    ASSERT_NE(pool, nullptr);
    // By now the first knives have been made, and this total is the mark that later throws must
    // not exceed.
    std::size_t knives = pool->NumTotal();
    EXPECT_GE(pool->NumActive(), 1u) << "knives in flight";
    run.Frames(250);
    EXPECT_EQ(pool->NumTotal(), knives) << "later throws reuse the same knives";
    // Four throws in 410 frames with the total unchanged since frame 160: knives that have
    // finished their flight go back to the pool and are thrown again.
    EXPECT_EQ(run.Scene().FindObjectOfType<KnifeController>()->Thrown(), 4);
}
