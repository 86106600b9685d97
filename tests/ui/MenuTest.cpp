/*
 * Opens the menu scene on chosen progress and checks the page it starts on, the look of each level
 * button, the arrows, the page line, the toast and the scene request a tap makes. Progress is
 * written before the scene opens, because the first page is picked from it. A page holds nine
 * levels and pages count from 0, so level 10 is the first on page 1. Most presses go through the
 * fixture's pointer input; a few tests call the panel's click handlers directly.
 */
#include "ScreenFixture.h"

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "services/TimeUtils.h"
#include "ui/MenuButton.h"
#include "ui/MenuPanel.h"
#include "ui/Toast.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Gameplay;
using Menu::MenuButton;
using Menu::MenuPanel;
using ScreensTest::ScreenFixture;

namespace {

// Both constructors save first and open last, so the panel that a test sees was built from that
// progress. The helpers read the page being shown at the time of the call, so their results change
// when an arrow is pressed.
struct MenuScreen {
    ScreenFixture screen;
    explicit MenuScreen(int levelCount, int completed = 0) : screen(levelCount) {
        screen.CompleteLevels(completed);
        Open();
    }
    /// `progress` writes what the player has saved before the menu opens.
    MenuScreen(int levelCount, const std::function<void(Game::Services::ISaveService&)>& progress)
        : screen(levelCount) {
        progress(screen.Save());
        Open();
    }
    void Open() {
        screen.OpenScene("Menu");
        // One frame lets the pending starts run before a test looks at the panel.
        screen.Frame();
    }
    MenuPanel& Panel() { return screen.Find<MenuPanel>(); }
    std::vector<int> Numbers() {
        std::vector<int> out;
        for (MenuButton* b : Panel().ActiveItems())
            out.push_back(b->Level());
        return out;
    }
    // Searches the current page only, so a test has to turn to the level's page first. A miss
    // throws with the level's number, as there is no button to return by reference.
    MenuButton& Button(int level) {
        for (MenuButton* b : Panel().ActiveItems())
            if (b->Level() == level)
                return *b;
        throw std::runtime_error("level " + std::to_string(level) + " is not on the page");
    }
    /// What a player sees on a button: F(inished), O(pen) or C(losed).
    char Look(int level) {
        // The time is checked first, so a finished level is F whether or not it blinks; without a
        // time, only blinking tells an open level from a closed one.
        MenuButton& b = Button(level);
        if (b._timerObject->ActiveSelf())
            return 'F';
        return b.IsBlinking() ? 'O' : 'C';
    }
    // One letter for each button, in the order of ActiveItems, so a whole page is compared as one
    // string.
    std::string Looks() {
        std::string s;
        for (int n : Numbers())
            s += Look(n);
        return s;
    }
};

int Requests(ScreenFixture& s) {
    return static_cast<int>(s.Scenes().requests.size());
}

} // namespace

TEST(Menu, NothingSavedOpensOnPageZeroWithOnlyLevelOneOpen) {
    MenuScreen menu(20);
    MenuPanel& panel = menu.Panel();
    EXPECT_EQ(panel.CurrentPage(), 0);
    EXPECT_EQ(menu.Numbers(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(menu.Looks(), "OCCCCCCCC");
    EXPECT_FALSE(panel._left->gameObject().ActiveSelf()) << "no page before the first";
    EXPECT_TRUE(panel._right->gameObject().ActiveSelf());
    EXPECT_FALSE(panel._right->Interactable()) << "the next page holds no open level";
    EXPECT_EQ(panel._right->TargetGraphic()->GetColor(), MenuPanel::DisabledArrowColor);

    // Closed levels and the greyed arrow do nothing when tapped.
    menu.screen.Tap(*menu.Button(5)._button);
    menu.screen.Tap(*panel._right);
    EXPECT_EQ(Requests(menu.screen), 0);
    EXPECT_EQ(panel.CurrentPage(), 0);
    menu.screen.Shoot("menu-page0-new-player");

    // A blinking button swaps its picture and keeps blinking.
    MenuButton& first = menu.Button(1);
    // A copy, so it still holds the old picture after the 15 frames that a quarter of a second
    // takes.
    const Engine::Sprite before = first._buttonImage->GetSprite();
    menu.screen.Seconds(0.25f);
    EXPECT_FALSE(first._buttonImage->GetSprite() == before);
    EXPECT_TRUE(first.IsBlinking());
}

TEST(Menu, OnlyOnePageHidesTheRightArrow) {
    // Nine levels fill page 0 exactly: the edge case where a page count rounded up once too often
    // would offer an empty second page.
    MenuScreen menu(9);
    EXPECT_FALSE(menu.Panel()._right->gameObject().ActiveSelf());
    EXPECT_FALSE(menu.Panel()._left->gameObject().ActiveSelf());
}

TEST(Menu, OpensOnThePageOfTheFirstLevelNotYetCompleted) {
    // With levels 1 to 9 completed, the first one left is 10, which opens page 1.
    MenuScreen menu(20, 9);
    MenuPanel& panel = menu.Panel();
    EXPECT_EQ(panel.CurrentPage(), 1);
    EXPECT_EQ(menu.Numbers().front(), 10);
    EXPECT_EQ(menu.Looks(), "OCCCCCCCC");
    EXPECT_TRUE(panel._left->gameObject().ActiveSelf());
    menu.screen.Shoot("menu-page1");

    menu.screen.Tap(*panel._left);
    EXPECT_EQ(panel.CurrentPage(), 0);
    EXPECT_EQ(menu.Looks(), "FFFFFFFFF");
    EXPECT_TRUE(panel._right->Interactable());
    EXPECT_EQ(panel._right->TargetGraphic()->GetColor(), Engine::Color::White());

    // A finished level shows its best time and its number in the finished colour.
    MenuButton& third = menu.Button(3);
    // CompleteLevels saves 9.5 + i seconds, so level 3 has 9.5 + 3 = 12.5.
    EXPECT_EQ(third._timer->Text(), Common::TimeUtils::GetTime(12.5f));
    EXPECT_EQ(third._levelNumber->GetColor(), third._completedColor);
    EXPECT_EQ(third._levelNumber->Text(), "3");
    menu.screen.Shoot("menu-page0-finished");

    // The page just left showed a time on all nine buttons, so this also checks that none of it
    // stays on the open level 10 or the closed level 11.
    menu.screen.Tap(*panel._right);
    EXPECT_EQ(panel.CurrentPage(), 1);
    EXPECT_FALSE(menu.Button(11)._timerObject->ActiveSelf()) << "open and closed levels hide the time";
    EXPECT_FALSE(menu.Button(10)._timerObject->ActiveSelf());
}

TEST(Menu, EveryLevelDoneOpensTheLastPageWithoutARightArrow) {
    // `page` counts from 0, and `numbers` are the levels expected on it.
    struct Case {
        int levels, completed, page;
        std::vector<int> numbers;
    };
    // With 18 of 20 completed the menu opens the same page as with all 20: levels 1 to 18 fill
    // pages 0 and 1, and the next one, 19, is on page 2.
    const Case cases[] = {
        {18, 18, 1, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
        // The levels after the last full page make a short page of their own.
        {20, 20, 2, {19, 20}},
        {20, 18, 2, {19, 20}},
        // Progress saved past the list (the list got shorter) opens the last page.
        {12, 30, 1, {10, 11, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.levels) + " levels, " + std::to_string(c.completed) + " completed");
        MenuScreen menu(c.levels, [&c](Game::Services::ISaveService& save) {
            // The highest level may lie past the list, as 30 does with 12 levels, but times are
            // saved only for levels that exist, hence the min below.
            save.IsTheLevelHighest(c.completed);
            for (int i = 1; i <= std::min(c.completed, c.levels); ++i)
                save.SaveLevelTimeProgress("Level " + std::to_string(i), 20);
        });
        MenuPanel& panel = menu.Panel();
        EXPECT_EQ(panel.CurrentPage(), c.page);
        EXPECT_EQ(menu.Numbers(), c.numbers);
        EXPECT_FALSE(panel._right->gameObject().ActiveSelf());
        EXPECT_TRUE(panel._left->gameObject().ActiveSelf());
    }
}

TEST(Menu, TheRightArrowNeverPassesTheLastPage) {
    MenuScreen menu(20, 20);
    MenuPanel& panel = menu.Panel();
    // The menu opens on page 2, so two taps reach page 0 and the third meets an arrow that is
    // already hidden.
    for (int i = 0; i < 3; ++i)
        menu.screen.Tap(*panel._left);
    EXPECT_EQ(panel.CurrentPage(), 0);
    EXPECT_FALSE(panel._left->gameObject().ActiveSelf());
    // Two calls reach page 2 from page 0; the other three push against the end.
    for (int i = 0; i < 5; ++i) {
        panel.OnRightClick(); // also when the arrow is hidden: it is rebuilt, never passed
        EXPECT_LE(panel.CurrentPage(), 2);
    }
    EXPECT_EQ(panel.CurrentPage(), 2);
    EXPECT_EQ(menu.Numbers(), (std::vector<int>{19, 20}));
    menu.screen.Frame();
    menu.screen.Shoot("menu-last-short-page");
}

TEST(Menu, ALevelWithoutATimeBelowTheHighestIsOpenAndOneWithATimeAboveIsFinished) {
    MenuScreen menu(20, [](Game::Services::ISaveService& save) {
        save.IsTheLevelHighest(4);
        for (int level : {1, 2, 4, 7}) // 3 lost its time; 7 has one beyond the highest
            save.SaveLevelTimeProgress("Level " + std::to_string(level), 31.25f);
    });
    // Levels 1, 2, 4 and 7 have a time and are F. Level 3 has none but lies below the highest, 4,
    // so it is O, and so is 5, the next after the highest. Levels 6, 8 and 9 are C.
    EXPECT_EQ(menu.Looks(), "FFOFOCFCC");
}

TEST(Menu, TheButtonLabelledTwelveLoadsLevelTwelve) {
    // Eleven completed levels make 12 the open one. It is third on page 1 and has index 11 in the
    // list, so a mix-up of number, place and index would show in the request.
    MenuScreen menu(20, 11);
    MenuButton& twelve = menu.Button(12);
    EXPECT_EQ(twelve._levelNumber->Text(), "12");
    menu.screen.Tap(*twelve._button);
    // An ASSERT, because the lines below read requests[0] and must not run on an empty list.
    ASSERT_EQ(Requests(menu.screen), 1);
    EXPECT_EQ(menu.screen.Scenes().requests[0].scene, Common::Level::Game);
    EXPECT_EQ(menu.screen.Scenes().requests[0].level, 12);
}

TEST(Menu, TogglingMusicOrSoundTwiceRestoresTheSettingAndThePicture) {
    MenuScreen menu(20);
    MenuPanel& panel = menu.Panel();
    auto& sound = menu.screen.Sound();
    // `flag` points into the sound service itself, so each check reads the setting as the last tap
    // left it.
    struct Toggle {
        const char* name;
        Engine::Button* button;
        bool* flag;
        Engine::Sprite on, off;
    };
    const Toggle toggles[] = {{"music", panel._music, &sound.MusicEnabled, panel._musicOn, panel._musicOff},
                              {"sound", panel._sound, &sound.SoundEnabled, panel._soundOn, panel._soundOff}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.name);
        Engine::Image* picture = t.button->TargetGraphic();
        ASSERT_TRUE(*t.flag);
        EXPECT_TRUE(picture->GetSprite() == t.on);
        menu.screen.Tap(*t.button);
        EXPECT_FALSE(*t.flag);
        EXPECT_TRUE(picture->GetSprite() == t.off);
        menu.screen.Tap(*t.button);
        EXPECT_TRUE(*t.flag);
        EXPECT_TRUE(picture->GetSprite() == t.on);
    }
}

TEST(Menu, PicturesFollowTheSavedSwitchesWhenTheMenuOpens) {
    ScreenFixture screen(20);
    // The sound service belongs to the project scene and exists before the menu, so the switch can
    // be set first. Only music is turned off, so swapped pictures would fail both checks.
    screen.Sound().EnableMusic(false);
    screen.OpenScene("Menu");
    screen.Frame();
    auto& panel = screen.Find<MenuPanel>();
    EXPECT_TRUE(panel._music->TargetGraphic()->GetSprite() == panel._musicOff);
    EXPECT_TRUE(panel._sound->TargetGraphic()->GetSprite() == panel._soundOn);
}

TEST(Menu, TappingAClosedLevelOrTheGreyedArrowSaysWhatOpensItAndLoadsNothing) {
    MenuScreen menu(20, 3);
    MenuPanel& panel = menu.Panel();
    ASSERT_NE(panel._toast, nullptr);
    ASSERT_NE(panel._pageLabel, nullptr);
    EXPECT_EQ(panel._pageLabel->Text(), "Levels 1–9 of 20");
    EXPECT_FALSE(panel._toast->IsShown());

    MenuButton& five = menu.Button(5);
    ASSERT_NE(five._lockButton, nullptr);
    // The lock has a button of its own, and that one takes the tap, not the level's button.
    menu.screen.Tap(*five._lockButton);
    EXPECT_TRUE(panel._toast->IsShown());
    EXPECT_EQ(panel._toast->Text(), "Win level 4 to open level 5.");
    EXPECT_EQ(Requests(menu.screen), 0) << "a closed level never opens";
    // Level 5 comes right after the open level 4, so its text names the win that opens it. Level 7
    // is further off, so its text points back to 4 as the next to play.
    menu.screen.Tap(*menu.Button(7)._lockButton);
    EXPECT_EQ(panel._toast->Text(), "Level 7 is locked: levels open in order. Play level 4 next.");
    menu.screen.Shoot("menu-locked-tap");
    auto rectOf = [](Engine::Component& c) {
        return c.gameObject().GetComponent<Engine::RectTransform>()->ScreenRect();
    };
    const Engine::Rect note = rectOf(*panel._toast), footer = rectOf(*panel._pageLabel);
    // The note has to begin where the page line ends or beyond, so the two cannot overlap
    // vertically.
    EXPECT_GE(note.y, footer.y + footer.height) << "the note leaves the page line readable";

    ASSERT_NE(panel._rightLocked, nullptr);
    EXPECT_TRUE(panel._rightLocked->gameObject().ActiveInHierarchy()) << "the greyed arrow takes taps";
    menu.screen.Tap(*panel._rightLocked);
    EXPECT_EQ(panel._toast->Text(), "Win level 9 to open the next page.");
    EXPECT_EQ(panel.CurrentPage(), 0);
    EXPECT_FALSE(menu.Button(4)._lockObject->ActiveSelf()) << "an open level has no lock to tap";

    // The extra 0.1 s is six frames of slack past the show and fade times.
    menu.screen.Seconds(Common::Toast::ShowSeconds + Common::Toast::FadeSeconds + 0.1f);
    EXPECT_FALSE(panel._toast->IsShown());
}

TEST(Menu, ThePageLineCountsTheShortLastPageAndOnlyTheGreyedArrowTakesLockedTaps) {
    // Page 1 holds levels 10 to 18 and only 10 is open; the next page holds just 19, still closed,
    // so the right arrow is greyed. From page 0 the same arrow leads to the open level 10 and
    // works.
    MenuScreen menu(19, 9);
    MenuPanel& panel = menu.Panel();
    EXPECT_EQ(panel._pageLabel->Text(), "Levels 10–18 of 19");
    EXPECT_TRUE(panel._rightLocked->gameObject().ActiveInHierarchy());
    panel.OnLeftClick();
    EXPECT_EQ(panel._pageLabel->Text(), "Levels 1–9 of 19");
    EXPECT_FALSE(panel._rightLocked->gameObject().ActiveInHierarchy()) << "an open arrow turns the page";

    // Building a second fixture resets the clock and input that both share, so the checks on the
    // first menu come before it. A page with a single level names that level instead of a range.
    MenuScreen done(19, 18);
    EXPECT_EQ(done.Panel()._pageLabel->Text(), "Level 19 of 19");
}
