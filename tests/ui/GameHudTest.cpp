/*
 * Plays the in-game overlay without a level behind it: the prefab is opened over hand-made
 * bindings, buttons are tapped, and win or death signals are fired on the bus as the game would
 * fire them. Effects are read back from the widgets, the time scale, the save and the list of
 * scene requests. Nothing is really loaded, so a request's scene and level number are the outcome
 * to check. Several flows depend on timing, so tests step frames up to just before and just after
 * a moment that matters.
 */
#include "ScreenFixture.h"

#include "di/SignalBus.h"
#include "di/SignalBusInstaller.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "level/DeathSignal.h"
#include "level/LevelData.h"
#include "level/WinSignal.h"
#include "engine/Settings.h"
#include "services/TimeService.h"
#include "services/TimeUtils.h"
#include "ui/DeathPlashkaComponent.h"
#include "ui/GameMenu.h"
#include "ui/LevelNameTmp.h"
#include "ui/LeaveReviewButton.h"
#include "ui/TimerView.h"
#include "ui/Toast.h"
#include "ui/WinPlashka.h"

#include <gtest/gtest.h>

using namespace Gameplay;
using Game::View::GameMenu;
using Game::View::WinPlashka;
using ScreensTest::ScreenFixture;

namespace {

/// The game scene's overlay over what the game scene's installer binds, playing `level`.
struct Hud {
    // Declared first because the constructor body opens the prefab and resolves the bus through
    // it. The subscription captures this, so a Hud must stay at the address where it was built.
    ScreenFixture screen;
    std::vector<Game::DeathSignal> deaths;
    explicit Hud(int level = 3, int levelCount = 20) : screen(levelCount) {
        screen.OpenPrefab("GameHud", [level, this](Di::DiContainer& c) {
            Di::SignalBusInstaller::Install(c);
            Di::DeclareSignal<Game::DeathSignal>(c);
            Di::DeclareSignal<Game::WinSignal>(c);
            c.Bind<Game::Services::TimeService>().AsSingle();
            // The level number is bound under an id, since a bare int could mean anything to
            // whoever asks the container for one.
            c.Bind<int>().WithId(Game::LevelNumberId::Value).FromInstance(level);
            // Only the display name follows the level number; the other fields are the same for
            // every Hud.
            c.Bind<Game::LevelData>().FromInstance(
                Game::LevelData{"Level " + std::to_string(level), "Level1", 2, {}});
        });
        Bus().Subscribe<Game::DeathSignal>([this](const Game::DeathSignal& s) { deaths.push_back(s); });
        screen.Frame();
    }
    Di::SignalBus& Bus() { return screen.Container().Resolve<Di::SignalBus>(); }
    GameMenu& Menu() { return screen.Find<GameMenu>(); }
    WinPlashka& Win() { return screen.Find<WinPlashka>(); }
    // The text and the number in the signal come from the same seconds, so they cannot disagree.
    void Won(int level, float seconds) {
        Bus().Fire(Game::WinSignal(level, Common::TimeUtils::GetTime(seconds), seconds));
    }
    std::size_t Requests() { return screen.Scenes().requests.size(); }
};

// The key must be down while a frame runs to be noticed. It is let go afterwards without another
// frame, so the next frame a test runs sees it up.
void PressEscape(ScreenFixture& screen) {
    Engine::Input::SetKey(Engine::Key::Escape, true);
    screen.Frame();
    Engine::Input::SetKey(Engine::Key::Escape, false);
}

} // namespace

TEST(GameHud, PausingTwiceRunsTimeAgainWithThePausePictures) {
    Hud hud;
    GameMenu& menu = hud.Menu();
    // The button keeps one Image and swaps its sprite, so this pointer stays good for both states.
    Engine::Image* picture = menu._pause->TargetGraphic();
    ASSERT_NE(menu._pausedShade, nullptr);
    EXPECT_FALSE(menu._pausedShade->ActiveSelf());
    hud.screen.Tap(*menu._pause);
    EXPECT_EQ(Engine::Time::TimeScale(), 0);
    EXPECT_TRUE(picture->GetSprite() == menu._resumeNormal);
    EXPECT_TRUE(menu._pause->PressedSprite() == menu._resumeActive);
    EXPECT_TRUE(menu._pausedShade->ActiveInHierarchy()) << "the level is dimmed while paused";
    hud.screen.Shoot("game-paused");
    hud.screen.Tap(*menu._pause);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_TRUE(picture->GetSprite() == menu._pauseNormal);
    EXPECT_TRUE(menu._pause->PressedSprite() == menu._pauseActive);
    EXPECT_FALSE(menu._pausedShade->ActiveSelf());
}

TEST(GameHud, RestartWhilePausedResumesAndReloadsTheSameLevelTwoSecondsLater) {
    Hud hud(7);
    hud.screen.Tap(*hud.Menu()._pause);
    ASSERT_EQ(Engine::Time::TimeScale(), 0);
    hud.screen.Tap(*hud.Menu()._refresh);
    // The restart must set time running again by itself, since the player never tapped resume.
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    EXPECT_FALSE(hud.Menu()._pausedShade->ActiveSelf());
    ASSERT_EQ(hud.deaths.size(), 1u);
    EXPECT_EQ(hud.deaths[0].Level, 7);
    // A restart goes out as a death without a weapon, None and -1, which lets listeners tell it
    // from a real one.
    EXPECT_EQ(hud.deaths[0].WeaponType, Game::WeaponType::None);
    EXPECT_EQ(hud.deaths[0].WeaponId, -1);

    auto& darkness = *hud.screen.Find<Game::View::DeathPlashkaComponent>()._renderer;
    // The waits add up to 0.5, 1.9 and 2.05 s: mid-fade, fully dark with no request yet, and just
    // past the 2 s mark.
    hud.screen.Seconds(0.5f);
    EXPECT_GT(darkness.Alpha(), 0.3f);
    EXPECT_LT(darkness.Alpha(), 0.95f);
    hud.screen.Shoot("game-death-mid-fade");
    hud.screen.Seconds(1.4f);
    EXPECT_EQ(hud.Requests(), 0u) << "not before 2 s";
    EXPECT_EQ(darkness.Alpha(), 1);
    hud.screen.Seconds(0.15f);
    ASSERT_EQ(hud.Requests(), 1u);
    EXPECT_EQ(hud.screen.Scenes().requests[0].scene, Common::Level::Game);
    EXPECT_EQ(hud.screen.Scenes().requests[0].level, 7);
}

TEST(GameHud, ExitWhilePausedResumesBreaksTheStreakAndOpensTheMenu) {
    Hud hud(10);
    hud.screen.Save().SaveLastFinishedLevel(9); // a streak in progress
    hud.screen.Tap(*hud.Menu()._pause);
    hud.screen.Tap(*hud.Menu()._exit);
    EXPECT_EQ(Engine::Time::TimeScale(), 1);
    // Saving a level returns the streak length, so this check writes to the save itself and has to
    // come after the exit. Had the streak from 9 gone on, 10 would return more than 1.
    EXPECT_EQ(hud.screen.Save().SaveLastFinishedLevel(10), 1) << "the streak was broken: 10 starts a new one";
    ASSERT_EQ(hud.Requests(), 1u);
    EXPECT_EQ(hud.screen.Scenes().requests[0].scene, Common::Level::Menu);
    EXPECT_EQ(hud.screen.Scenes().requests[0].level, 0);
}

TEST(GameHud, TheWinPanelFadesInThenBlinksItsHintAndNextOpensTheNextLevel) {
    Hud hud(3);
    WinPlashka& win = hud.Win();
    // An assert, because the checks below index up to the third image.
    ASSERT_EQ(win._images.size(), 3u);
    hud.Won(3, 42.5f);
    EXPECT_EQ(win._timer->Text(), Common::TimeUtils::GetTime(42.5f));
    hud.screen.Frame(); // the sequence starts on the next tween update

    // The third image starts at 0.7 s and is opaque at 0.8 s.
    float t = 0;
    // Runs to a time counted from the start of the sequence, not for a span. The half frame
    // absorbs rounding in the summed t: at 60 frames a second, 0.5 takes exactly 30 frames, even
    // if the sum ends slightly under or over.
    auto runTo = [&](float until) {
        while (t + ScreenFixture::FrameSeconds / 2 < until) {
            hud.screen.Frame();
            t += ScreenFixture::FrameSeconds;
        }
    };
    runTo(0.5f);
    EXPECT_NEAR(win._renderer->Alpha(), 1, 1e-4);
    // Fully visible is not yet clickable: input waits for the images too, or a quick tap could
    // skip them.
    EXPECT_FALSE(win._renderer->Interactable());
    // Stops just before the third image's start at 0.7 s, while the second is nearly done, which
    // shows that they come one after another.
    runTo(0.69f);
    EXPECT_LT(win._images[2]->Alpha(), 0.05f);
    EXPECT_GT(win._images[1]->Alpha(), 0.8f);
    // Halfway through the third image's 0.1 s fade; the bounds are wide so that the curve may
    // change.
    runTo(0.75f);
    EXPECT_GT(win._images[2]->Alpha(), 0.2f);
    EXPECT_LT(win._images[2]->Alpha(), 0.99f);
    runTo(0.8f);
    EXPECT_NEAR(win._images[2]->Alpha(), 1, 0.02f);
    // One frame more, since the panel opens to input only when the sequence has completed, after
    // the last image is opaque.
    hud.screen.Frame();
    EXPECT_TRUE(win._renderer->Interactable()) << "interactive once the whole sequence ran";
    EXPECT_TRUE(win._renderer->BlocksRaycasts());
    hud.screen.Seconds(0.2f);
    hud.screen.Shoot("game-win-panel");

    // The hint: 0.4 s on, 0.4 s off.
    Engine::GameObject& hint = *win._gameObjectToHide;
    std::vector<int> flips;
    bool was = hint.ActiveSelf();
    // 120 frames are 2 s, room for about five flips at 24 frames each. Gaps between flips are
    // compared rather than frame numbers, so it does not matter where in its cycle the blink is
    // when counting starts.
    for (int i = 1; i <= 120; ++i) {
        hud.screen.Frame();
        if (hint.ActiveSelf() != was) {
            flips.push_back(i);
            was = hint.ActiveSelf();
        }
    }
    ASSERT_GE(flips.size(), 4u);
    for (std::size_t i = 1; i < flips.size(); ++i)
        EXPECT_NEAR(flips[i] - flips[i - 1], 24, 1) << "flips every 0.4 s";

    // A second win is not heard; next opens level 4.
    hud.Won(3, 1);
    EXPECT_EQ(win._timer->Text(), Common::TimeUtils::GetTime(42.5f));
    hud.screen.Tap(*win._next);
    // The hint must stop blinking and stay hidden once the player has chosen.
    EXPECT_FALSE(hint.ActiveSelf());
    ASSERT_EQ(hud.Requests(), 1u);
    EXPECT_EQ(hud.screen.Scenes().requests[0].scene, Common::Level::Game);
    EXPECT_EQ(hud.screen.Scenes().requests[0].level, 4);
}

TEST(GameHud, AfterTheWinEscapeAndFocusLossDoNotPauseAndEscapeOnTheCardLeavesForTheMenu) {
    Hud hud(10);
    hud.screen.Save().SaveLastFinishedLevel(9); // a streak in progress
    hud.Won(10, 12);
    hud.screen.Frame();
    PressEscape(hud.screen);
    // Losing focus is another way into pause, so it is tried along with Escape.
    Engine::Input::LoseFocus();
    hud.screen.Frame();
    EXPECT_EQ(Engine::Time::TimeScale(), 1) << "nothing is left to pause after the run";
    EXPECT_FALSE(hud.Menu()._pausedShade->ActiveSelf());
    EXPECT_EQ(hud.Requests(), 0u) << "Escape does nothing while the card fades in";

    // Escape on the card counts only once the card is shown, so the test waits for that, for at
    // most 2 s.
    ASSERT_TRUE(hud.screen.Until([&] { return hud.Win().IsShown(); }, 2));
    PressEscape(hud.screen);
    ASSERT_EQ(hud.Requests(), 1u);
    EXPECT_EQ(hud.screen.Scenes().requests[0].scene, Common::Level::Menu);
    EXPECT_EQ(hud.screen.Save().SaveLastFinishedLevel(11), 1) << "leaving for the menu breaks the streak";
}

TEST(GameHud, TheWinCardsHomeButtonOpensTheMenu) {
    Hud hud(4);
    hud.Won(4, 20);
    ASSERT_TRUE(hud.screen.Until([&] { return hud.Win().IsShown(); }, 2));
    ASSERT_NE(hud.Win()._home, nullptr);
    hud.screen.Tap(*hud.Win()._home);
    ASSERT_EQ(hud.Requests(), 1u);
    EXPECT_EQ(hud.screen.Scenes().requests[0].scene, Common::Level::Menu);
    EXPECT_EQ(hud.screen.Scenes().requests[0].level, 0);
}

TEST(GameHud, NextAfterTheLastLevelOpensTheTitle) {
    // The level equals the level count, so there is no level 21 to ask for.
    Hud hud(20, 20);
    hud.Won(20, 12);
    // Past the 0.8 s sequence, so the panel takes taps by now.
    hud.screen.Seconds(1.2f);
    hud.screen.Tap(*hud.Win()._next);
    ASSERT_EQ(hud.Requests(), 1u);
    EXPECT_EQ(hud.screen.Scenes().requests[0].scene, Common::Level::Title);
    EXPECT_EQ(hud.screen.Scenes().requests[0].level, 0);
}

TEST(GameHud, TheWinPanelTakesNoTapsBeforeItIsShown) {
    Hud hud(3);
    // No win was fired: the panel is in the scene but invisible, and its button must not react.
    hud.screen.Tap(*hud.Win()._next);
    EXPECT_EQ(hud.Requests(), 0u);
}

TEST(GameHud, TheTimerRunsWithScaledTimeAndStopsAtTheFirstDeathOrWin) {
    for (bool byWin : {false, true}) {
        SCOPED_TRACE(byWin ? "win" : "death");
        // A new Hud for each way of ending, because a stopped timer does not start again within a
        // round.
        Hud hud(2);
        auto& time = hud.screen.Container().Resolve<Game::Services::TimeService>();
        auto& label = *hud.screen.Find<Game::View::TimerView>()._timerLabel;
        hud.screen.Seconds(1);
        EXPECT_NEAR(time.Timer(), 1, 0.05f);
        Engine::Time::SetTimeScale(0);
        hud.screen.Seconds(1);
        EXPECT_NEAR(time.Timer(), 1, 0.05f) << "a pause stops it";
        Engine::Time::SetTimeScale(1);
        if (byWin)
            hud.Won(2, time.Timer());
        else
            hud.Bus().Fire(Game::DeathSignal(2, Game::WeaponType::Knife, 5));
        // A copy, not a reference: a reference would follow the label, and the comparison below
        // would check the text against itself.
        std::string shown = label.Text();
        float stopped = time.Timer();
        hud.screen.Seconds(0.5f);
        EXPECT_EQ(label.Text(), shown);
        EXPECT_EQ(time.Timer(), stopped);
        // Two empty texts would also be equal, so this makes sure that there was a reading to
        // keep.
        EXPECT_FALSE(shown.empty());
    }
}

TEST(GameHud, ShowsTheLevelName) {
    Hud hud(5);
    EXPECT_EQ(hud.screen.Find<Game::View::LevelNameTmp>().levelNameTxt_->Text(), "Level 5");
}

TEST(GameHud, TheReviewButtonThanksThePlayerAndHandsOnOnlyALinkThisComputerOpens) {
    using Game::View::LeaveReviewButton;
    Hud hud;
    auto& review = hud.screen.Find<LeaveReviewButton>();
    std::vector<std::string> opened;
    // Stands in for the system's opener, so the test starts no browser and can see which links
    // would have been handed over.
    review.SetUrlOpener([&opened](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    // The rest depends on the store's own scheme: with a web link the button would open it and
    // show no such note.
    ASSERT_EQ(LeaveReviewButton::ReviewLink(),
              "market://details?id=" + Engine::Settings::String("store.packageId"));
    ASSERT_NE(review._toast, nullptr);
    EXPECT_FALSE(review._toast->IsShown());
    hud.screen.Tap(*review._review);
    EXPECT_TRUE(opened.empty()) << "no desktop opens the store's own scheme";
    EXPECT_TRUE(review._toast->IsShown());
    EXPECT_EQ(review._toast->Text(), LeaveReviewButton::ThanksNoStore);
    hud.screen.Shoot("game-review-thanks");
    hud.screen.Seconds(Common::Toast::ShowSeconds + Common::Toast::FadeSeconds + 0.1f);
    EXPECT_FALSE(review._toast->IsShown()) << "the note goes by itself";

    struct Case {
        const char* link;
        const char* platform;
        bool opens;
    };
    // The platform is passed in, so Android's answer can be checked on a desktop. The store scheme
    // opens on Android alone, a web link on either desktop listed.
    for (const Case& c :
         {Case{"market://details?id=a.b", "Linux", false}, Case{"market://details?id=a.b", "Android", true},
          Case{"https://example.org/review", "Linux", true},
          Case{"https://example.org/review", "Windows", true}})
        EXPECT_EQ(LeaveReviewButton::OpensOn(c.link, c.platform), c.opens) << c.link << " on " << c.platform;
}

// The stopwatch rewrites only the digits that changed: whatever the reading does (every
// frame, a minute or an hour rolling over, standing still after the round ends), the
// label must hold the text the reading formats to.
TEST(GameHud, TheStopwatchShowsTheFormattedReadingEveryFrame) {
    Hud hud;
    auto* time = hud.screen.Container().TryResolve<Game::Services::TimeService>();
    ASSERT_NE(time, nullptr);
    Engine::Label* label = hud.screen.Find<Game::View::TimerView>()._timerLabel;
    ASSERT_NE(label, nullptr);
    // Runs one frame, then formats the timer's reading from scratch and compares. A digit left
    // over from an earlier reading shows up at once, with the phase and the time in the message.
    auto shows = [&](const char* when) {
        hud.screen.Frame();
        EXPECT_EQ(label->Text(), Common::TimeUtils::GetTime(time->Timer()))
            << when << " at " << time->Timer();
    };
    // 70 frames are a little over a second, so the seconds change as well as the fractions.
    for (int i = 0; i < 70; ++i)
        shows("running");
    // Ticks the service straight to 59.9 s instead of playing a minute; the 12 frames, 0.2 s, then
    // cross 60. The hour below is crossed the same way, from 3599.9 s.
    time->Tick(59.9f - time->Timer());
    for (int i = 0; i < 12; ++i)
        shows("a minute rolls over");
    time->Tick(3599.9f - time->Timer());
    for (int i = 0; i < 12; ++i)
        shows("an hour appears");
    hud.Bus().Fire(Game::DeathSignal(3, Game::WeaponType::None, -1));
    const std::string stopped = label->Text();
    for (int i = 0; i < 3; ++i)
        shows("stopped");
    // The comparison in shows would also pass if label and timer both ran on, so the text is held
    // against the one from the moment of death.
    EXPECT_EQ(label->Text(), stopped);
}
