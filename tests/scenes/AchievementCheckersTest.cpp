/*
 * Checks the achievement checkers by playing short level attempts against a fake input and reading
 * which progress calls reached the social platform. An Attempt builds a scene and container around
 * a Kit, Add puts a component in it, Frame starts and updates it, and Win fires the win signal
 * most checkers report on. The Kit outlives its attempts and its call log keeps growing, so tests
 * that loop compare the count with the one taken before the attempt. The advert test needs no
 * scene and drives its checker directly.
 */
#include "LevelFlowKit.h"

#include "di/DiContainer.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/CockroachButton.h"
#include "level/CockroachContainer.h"
#include "level/IPlayerView.h"
#include "level/Switcher.h"
#include "scenes/DontJumpAchievementChecker.h"
#include "scenes/DontPressButtonsAchievementChecker.h"
#include "scenes/OldmanAchievementChecker.h"
#include "scenes/SisyphusAchievementChecker.h"
#include "scenes/SisyphusZone.h"
#include "scenes/SoloAchievementChecker.h"
#include "scenes/SwitcherAchievementChecker.h"
#include "services/AdsService.h"
#include "simulation/IInputService.h"
#include "social/SupportDevelopersAchievementChecker.h"

#include <gtest/gtest.h>

using namespace Gameplay::Game::View;

namespace {

// Tests set the two flags between frames. They are states and not edges: IsCrouchButtonUp is true
// in every frame without a crouch, not just in the one where the button is let go.
class FakeInput : public Gameplay::Game::Input::IInputService {
public:
    bool jump = false, crouch = false;
    float Movement() override { return 0; }
    bool IsJumpButtonDown() override { return jump; }
    bool IsInteractButtonDown() override { return false; }
    bool IsCrouchButtonDown() override { return crouch; }
    bool IsCrouchButtonUp() override { return !crouch; }
    bool IsStrengthenButtonDown() override { return false; }
};

// Marks the Hero object as a player. It sits beside the collider that the tests hand to the
// trigger handlers, and it has no entity behind it.
class FakePlayer : public Engine::Component, public IPlayerView {
public:
    Gameplay::Game::ECS::GameEntity* Entity() const override { return nullptr; }
};

/// One level attempt: a scene whose container has the bus, the social service and the input.
struct Attempt {
    LevelFlowKit::Kit& kit;
    Engine::Scene scene{"Game"};
    Di::DiContainer container;
    FakeInput input;
    Engine::Collider2D* hero = nullptr;

    explicit Attempt(LevelFlowKit::Kit& k) : kit(k) {
        container.SetScene(&scene);
        container.Bind<Di::SignalBus>().FromInstance(&kit.bus);
        container.Bind<Gameplay::Social::GameSocialService>().FromInstance(&kit.social);
        container.Bind<Gameplay::Game::Input::IInputService>().FromInstance(
            static_cast<Gameplay::Game::Input::IInputService*>(&input));
        // Every attempt plays the first entry of the level list, which is the level number Win
        // sends.
        container.Bind<Gameplay::Game::LevelData>().FromInstance(kit.levels.levels[0]);
        auto& h = scene.CreateGameObject("Hero");
        h.AddComponent<FakePlayer>();
        hero = &h.AddComponent<Engine::BoxCollider2D>();
    }
    // Builds an object with one T through the container. setUp runs inside the factory, before the
    // first Frame can start the component, so it is the place to wire fields or switch the object
    // off.
    template <class T> T& Add(const std::function<void(Engine::GameObject&, T&)>& setUp = {}) {
        T* made = nullptr;
        container.Instantiate([&](Engine::Scene& s, Engine::Transform*) -> Engine::GameObject& {
            auto& go = s.CreateGameObject(typeid(T).name());
            made = &go.AddComponent<T>();
            if (setUp)
                setUp(go, *made);
            return go;
        });
        return *made;
    }
    // Plays one frame of 1/60 s. StartPending comes before Update, so a component added since the
    // last frame is started and updated in the same call.
    void Frame() {
        Engine::Time::BeginFrame(1 / 60.0f);
        scene.StartPending();
        scene.Update();
        scene.EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    void Win() { kit.bus.Fire(Gameplay::Game::WinSignal(1, "", 10)); }
    /// The checker goes with its level.
    ~Attempt() {
        // Loops over a copy of the root list, so that destroying a root cannot upset the
        // iteration. This runs in the destructor body, while the container and input members still
        // exist for any component that uses them as it goes.
        for (auto* root : std::vector<Engine::GameObject*>(scene.RootObjects()))
            scene.DestroyImmediate(*root);
    }
};

// Counts reports of full progress only. The count covers the whole life of the Kit, not one
// attempt.
int Reports(LevelFlowKit::Kit& k, const std::string& id) {
    return k.Calls("progress " + id + " 100");
}

} // namespace

// The jump lasts one frame, and the frame after its release shows that letting go does not win the
// feat back. The inner scopes matter: the first checker must be gone before the second attempt's
// win is fired, or it would hear that one too.
TEST(AchievementCheckers, DontJumpNeedsNoFrameWithTheJumpDown) {
    LevelFlowKit::Kit k;
    {
        Attempt a(k);
        a.Add<DontJumpAchievementChecker>();
        a.Frame();
        a.input.jump = true;
        a.Frame();
        a.input.jump = false;
        a.Frame();
        a.Win();
    }
    EXPECT_EQ(Reports(k, "ach_dont_jump"), 0);
    {
        Attempt a(k); // the attempt after a death starts clean
        a.Add<DontJumpAchievementChecker>();
        a.Frames(3);
        a.Win();
    }
    EXPECT_EQ(Reports(k, "ach_dont_jump"), 1);
}

TEST(AchievementCheckers, FifteenPressesEarnTheFewPressesFeatSixteenDoNot) {
    LevelFlowKit::Kit k;
    for (int presses : {15, 16}) {
        SCOPED_TRACE(presses);
        int before = Reports(k, "ach_dont_press");
        Attempt a(k);
        auto& pad = a.Add<CockroachButton>();
        // Switched off in setUp, so it is inactive when the first Frame starts the checker, and
        // switched on only afterwards. With 15 presses the two pads fire 30 clicks, yet the
        // counter must read 15.
        auto& off =
            a.Add<CockroachButton>([](Engine::GameObject& go, CockroachButton&) { go.SetActive(false); });
        auto& checker = a.Add<DontPressButtonsAchievementChecker>();
        a.Frame();
        off.gameObject().SetActive(true);
        for (int i = 0; i < presses; ++i) {
            pad.Clicked.Invoke();
            off.Clicked.Invoke(); // inactive when the checker started: never counted
        }
        EXPECT_EQ(checker.Counter(), presses);
        a.Win();
        EXPECT_EQ(Reports(k, "ach_dont_press") - before, presses == 15 ? 1 : 0);
    }
}

TEST(AchievementCheckers, OldmanCountsOnlyACrouchReleaseAfterLeavingTheZone) {
    LevelFlowKit::Kit k;
    for (bool releaseAfter : {false, true}) {
        SCOPED_TRACE(releaseAfter);
        int before = Reports(k, "ach_oldman");
        Attempt a(k);
        auto& checker = a.Add<OldmanAchievementChecker>();
        a.Frame(); // crouch up inside the zone: does not matter
        // Crouch is pressed before the zone is left, so no frame after the exit sees the button up
        // unless the test releases it.
        a.input.crouch = true;
        checker.OnTriggerExit2D(*a.hero);
        a.Frame();
        // One frame with the button up is enough to lose the feat, although crouch is held again
        // for the last frame and the win.
        if (releaseAfter) {
            a.input.crouch = false;
            a.Frame();
            a.input.crouch = true;
        }
        a.Frame();
        a.Win();
        EXPECT_EQ(Reports(k, "ach_oldman") - before, releaseAfter ? 0 : 1);
    }
}

TEST(AchievementCheckers, SisyphusNeedsTheEndZoneThenTheStartZoneThenTheWin) {
    LevelFlowKit::Kit k;
    struct Case {
        bool end, start;
        int reports;
    };
    // Both zones in order earn one report. The end zone alone earns none, and in the second case
    // the start zone is still inactive, so nothing is entered before the win.
    for (Case c : {Case{true, false, 0}, Case{false, true, 0}, Case{true, true, 1}}) {
        SCOPED_TRACE(testing::Message() << c.end << c.start);
        int before = Reports(k, "ach_sisyphus");
        Attempt a(k);
        auto& startZone = a.Add<SisyphusZone>();
        auto& endZone = a.Add<SisyphusZone>();
        // The zones are added first because the checker needs both pointers before its first
        // frame, in which it switches the start zone off.
        a.Add<SisyphusAchievementChecker>([&](Engine::GameObject&, SisyphusAchievementChecker& s) {
            s._startZone = &startZone;
            s._endZone = &endZone;
        });
        a.Frame();
        EXPECT_FALSE(startZone.gameObject().ActiveSelf()) << "the start zone waits for the end zone";
        if (c.end)
            endZone.OnTriggerEnter2D(*a.hero);
        // The handler is called directly, without the physics step, so the test itself has to
        // respect that an inactive zone cannot be entered.
        if (c.start && startZone.gameObject().ActiveSelf())
            startZone.OnTriggerEnter2D(*a.hero);
        a.Win();
        EXPECT_EQ(Reports(k, "ach_sisyphus") - before, c.reports);
    }
}

TEST(AchievementCheckers, SoloFailsAfterOneChangeOfCockroach) {
    LevelFlowKit::Kit k;
    for (int changes : {0, 1}) {
        int before = Reports(k, "ach_solo");
        Attempt a(k);
        auto& crew = a.Add<CockroachContainer>();
        a.Add<SoloAchievementChecker>();
        a.Frame();
        for (int i = 0; i < changes; ++i)
            crew.ChangeCock.Invoke();
        a.Win();
        EXPECT_EQ(Reports(k, "ach_solo") - before, changes == 0 ? 1 : 0) << changes;
    }
}

// No win is fired here. The count is 0 through flip 9, becomes 1 at flip 10 and must stay 1 at
// flips 11 and 12.
TEST(AchievementCheckers, TheTenthLeverFlipUnlocksBeforeAnyWinAndOnlyOnce) {
    LevelFlowKit::Kit k;
    Attempt a(k);
    auto& lever = a.Add<Switcher>();
    a.Add<SwitcherAchievementChecker>(
        [&](Engine::GameObject&, SwitcherAchievementChecker& c) { c._switcher = &lever; });
    a.Frame();
    for (int flip = 1; flip <= 12; ++flip) {
        lever.Switch.Invoke();
        EXPECT_EQ(Reports(k, "ach_switch_maniac"), flip >= 10 ? 1 : 0) << flip;
    }
}

TEST(AchievementCheckers, EveryShownAdvertAddsTenPercentTowardTheSupportFeat) {
    LevelFlowKit::Kit k;
    // Its Show gives nothing back, so the progress counted below cannot come from the provider.
    struct AlwaysReady : Gameplay::Game::Services::IAdvertProvider {
        void Initialize(const std::string&) override {}
        bool IsReady(const std::string&) const override { return true; }
        void Show(const std::string&) override {}
    };
    auto ads = std::make_shared<Gameplay::Game::Services::AdsService>("g", std::make_shared<AlwaysReady>());
    ads->Initialize();
    // These shared pointers are built from an empty owner: they point at members of the Kit
    // without owning them. The Kit is declared first and so outlives the checker.
    Gameplay::Social::SupportDevelopersAchievementChecker checker(
        ads, std::shared_ptr<Gameplay::Game::Services::ISaveService>(std::shared_ptr<void>(), &k.save),
        std::shared_ptr<Gameplay::Social::GameSocialService>(std::shared_ptr<void>(), &k.social));
    checker.Initialize();
    for (int shown = 1; shown <= 3; ++shown) {
        ads->Show();
        ads->Tick(301); // past the quiet period
        EXPECT_EQ(k.Calls("progress ach_support_developers " + std::to_string(shown * 10)), 1) << shown;
    }
    checker.Dispose();
    // The last Tick already passed the quiet period, so it is the disposal and not the waiting
    // time that keeps the count at 3.
    ads->Show();
    EXPECT_EQ(k.Calls("progress ach_support_developers"), 3) << "no report after disposal";
}
