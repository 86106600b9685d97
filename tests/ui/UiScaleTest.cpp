/*
 * Opens the menu, the title and the level HUD at several UI scales and checks that what is shown
 * still fits and can be read. Each test sets the player's scale before building its screen, runs
 * some frames, then hands the screen and its UiScaler to ExpectReadable. That helper compares the
 * scaler's groups with their recorded boxes and each label's raster with its own rectangle. The
 * scale lives in global player options, so the guard that sets it must be built before the screen
 * and outlive it.
 */
#include "ScreenFixture.h"

#include "di/SignalBus.h"
#include "di/SignalBusInstaller.h"
#include "engine/GameObject.h"
#include "engine/PlayerOptions.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "level/DeathSignal.h"
#include "level/LevelData.h"
#include "level/WinSignal.h"
#include "services/TimeService.h"
#include "services/TimeUtils.h"
#include "ui/GameServicesPanel.h"
#include "ui/QuitConfirm.h"
#include "ui/SettingsPanel.h"
#include "ui/UiScaler.h"
#include "ui/WinPlashka.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <functional>
#include <string>

using namespace Gameplay;
using Common::UiScaler;
using ScreensTest::ScreenFixture;

namespace {

/// Sets the player's UI scale for one test and puts it back.
struct UiScale {
    // Reads the current options first and changes only uiScale, so the player's other settings
    // survive the Set call.
    explicit UiScale(int percent) {
        Engine::PlayerOptions o = Engine::PlayerOptions::Get();
        o.uiScale = percent;
        Engine::PlayerOptions::Set(o);
    }
    // Writes the fixed default of 100, not the value found at construction, so two guards must not
    // be nested.
    ~UiScale() {
        Engine::PlayerOptions o = Engine::PlayerOptions::Get();
        o.uiScale = 100;
        Engine::PlayerOptions::Set(o);
    }
};

// True when r lies within in, with up to slack units of overhang tolerated on each side. With the
// default of 1, a left edge at -0.5 still counts as inside a rectangle that starts at 0.
bool Inside(const Engine::Rect& r, const Engine::Rect& in, float slack = 1) {
    return r.x >= in.x - slack && r.y >= in.y - slack && r.x + r.width <= in.x + in.width + slack &&
           r.y + r.height <= in.y + in.height + slack;
}

// Returns the largest of the four edge-to-edge gaps: positive when the rectangles are separated on
// at least one axis, zero when they just touch, negative when they overlap. For two 10 x 10 boxes
// at the same height, with x at 0 and 15, the gap is 5; with x at 0 and 8 it is -2.
float Apart(const Engine::Rect& a, const Engine::Rect& b) {
    return std::max(std::max(a.x - (b.x + b.width), b.x - (a.x + a.width)),
                    std::max(a.y - (b.y + b.height), b.y - (a.y + a.height)));
}

std::string Describe(const Engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.width) + " x " +
           std::to_string(r.height) + ")";
}

/// What a player would see go wrong at a large UI scale, on whatever is shown now: a group
/// off the screen, two groups run into each other, a visible text wider or taller than its box.
void ExpectReadable(ScreenFixture& screen, const UiScaler& scaler, const std::string& where) {
    const auto& groups = scaler.Groups();
    // Without groups the loop below would check nothing and pass, so an empty list is a failure.
    // ASSERT only leaves this helper; the calling test carries on.
    ASSERT_FALSE(groups.empty()) << where;
    for (const auto& g : groups) {
        const Engine::Rect r = g.rect->ScreenRect();
        const std::string name = where + ": " + g.rect->gameObject().Name() + " " + Describe(r);
        // The recorded box is the baseline: a group whose box is not on the screen to begin with
        // is not required to be there after scaling.
        EXPECT_TRUE(!Inside(g.box, Engine::Canvas::ScreenRect()) || Inside(r, Engine::Canvas::ScreenRect()))
            << name << " left the screen";
        for (const auto& o : groups) {
            // Only pairs on the same canvas whose recorded boxes were apart are compared, so
            // groups that overlap by design are left alone. Every such pair is visited twice, once
            // from each side.
            if (&o != &g && o.canvas == g.canvas && Apart(g.box, o.box) > 0) {
                EXPECT_GT(Apart(r, o.rect->ScreenRect()), 0)
                    << name << " runs into " << o.rect->gameObject().Name();
            }
        }
    }
    for (Engine::Label* label : screen.Scene().FindObjectsOfType<Engine::Label>()) {
        auto* rt = label->gameObject().GetComponent<Engine::RectTransform>();
        if (!rt || label->Text().empty())
            continue;
        // The absolute value keeps a mirrored label, whose scale is negative, from failing the
        // size check.
        const float grown = std::fabs(rt->ScreenScale().y);
        // The limit applies to the size on screen: a font of 12 fails at scale 1 but passes at
        // 1.25, where it becomes 15.
        EXPECT_GE(label->FontSize() * grown, 14)
            << where << ": \"" << label->Text() << "\" is too small to read";
        SDL_Surface* raster = label->Raster(grown); // one pixel per canvas unit, as drawn at 1280x720
        if (!raster)
            continue;
        const Engine::Rect box = rt->ScreenRect();
        // Two units of slack absorb rounding of the raster to whole pixels.
        EXPECT_LE(raster->w, box.width + 2) << where << ": \"" << label->Text() << "\" overflows its box";
        // Glyph boxes include the line gap: a few units of height are the font's, not an overflow.
        EXPECT_LE(raster->h, box.height * 1.25f + 4)
            << where << ": \"" << label->Text() << "\" is taller than its box";
    }
}

struct MenuAt {
    // Members are initialised in declaration order and destroyed in reverse, so the scale is set
    // before the fixture exists and reset after it is gone. Swapping these two lines would break
    // that.
    UiScale scale;
    ScreenFixture screen{20};
    explicit MenuAt(int percent) : scale(percent) {
        // Progress has to be in place before the scene opens, so that the menu is built with it.
        screen.CompleteLevels(3);
        screen.OpenScene("Menu");
        screen.Frame();
        screen.Frame();
    }
    UiScaler& Scaler() { return screen.Find<UiScaler>(); }
};

} // namespace

TEST(UiScale, MenuAndItsPanelsStayReadableAtEveryScale) {
    for (int percent : {100, 125, 150}) {
        SCOPED_TRACE(percent);
        // A new menu for each percentage, so no panel left open or size already applied carries
        // over from the previous pass.
        MenuAt menu(percent);
        ExpectReadable(menu.screen, menu.Scaler(), "menu");
        menu.screen.Shoot("scale" + std::to_string(percent) + "-menu");

        auto& settings = menu.screen.Find<Common::SettingsPanel>();
        settings.Show();
        menu.screen.Frame();
        ExpectReadable(menu.screen, menu.Scaler(), "settings");
        menu.screen.Shoot("scale" + std::to_string(percent) + "-settings");
        // One size for every line of the panel: the board grows as one.
        float first = 0;
        // Gathers the labels beneath the settings board, at whatever depth, and requires the same
        // vertical scale of all of them. The first one found sets the reference; 0 means none has
        // been seen yet.
        for (Engine::Label* label : menu.screen.Scene().FindObjectsOfType<Engine::Label>())
            if (label->transform().IsChildOf(settings.board->transform())) {
                const float k = label->gameObject().GetComponent<Engine::RectTransform>()->ScreenScale().y;
                if (first == 0)
                    first = k;
                EXPECT_FLOAT_EQ(k, first) << label->Text();
            }
        // At 100 there is nothing to grow. Above it the bound is 1.1 and not the full 1.25 or 1.5,
        // because the board may grow less than the player asked for.
        if (percent > 100) {
            EXPECT_GT(first, 1.1f) << "the settings board has room to grow";
        }

        // Help is reached through the settings panel, so settings is hidden only after the help
        // has been checked.
        settings.helpOpen->Click();
        menu.screen.Frame();
        ExpectReadable(menu.screen, menu.Scaler(), "keys help");
        menu.screen.Shoot("scale" + std::to_string(percent) + "-help");
        settings.Hide();

        auto& quit = menu.screen.Find<Menu::QuitConfirm>();
        quit.Show();
        menu.screen.Frame();
        ExpectReadable(menu.screen, menu.Scaler(), "quit");
        menu.screen.Shoot("scale" + std::to_string(percent) + "-quit");
        quit.Hide();

        auto& services = menu.screen.Find<Common::GameServicesPanel>();
        // The panel object is switched on directly, which leaves out whatever normally opens it.
        // It can stay on, as the menu is discarded at the end of this pass.
        services.panel->SetActive(true);
        menu.screen.Frame();
        ExpectReadable(menu.screen, menu.Scaler(), "services");
        menu.screen.Shoot("scale" + std::to_string(percent) + "-services");
    }
}

TEST(UiScale, TheTitleStaysReadable) {
    UiScale scale(150);
    ScreenFixture screen;
    screen.OpenScene("Title");
    screen.Frame();
    screen.Frame();
    ExpectReadable(screen, screen.Find<UiScaler>(), "title");
    screen.Shoot("scale150-title");
}

TEST(UiScale, TheLevelsHudKeepsToItsBandAndTheWinCardGrowsWithItsButtons) {
    for (int percent : {125, 150}) {
        SCOPED_TRACE(percent);
        UiScale scale(percent);
        ScreenFixture screen;
        // The HUD is opened as a bare prefab, so the callback supplies the bindings it needs: the
        // signal bus with both signals declared, the time service, the level number and the level
        // data.
        screen.OpenPrefab("GameHud", [](Di::DiContainer& c) {
            Di::SignalBusInstaller::Install(c);
            Di::DeclareSignal<Game::DeathSignal>(c);
            Di::DeclareSignal<Game::WinSignal>(c);
            c.Bind<Game::Services::TimeService>().AsSingle();
            c.Bind<int>().WithId(Game::LevelNumberId::Value).FromInstance(4);
            c.Bind<Game::LevelData>().FromInstance(
                Game::LevelData{"Keep Your Head Down" /* the longest shipped name */, "Level1", 2, {}});
        });
        // As the game scene has it: the HUD stays in the band above the level.
        auto& holder = screen.Scene().CreateGameObject("Scaler");
        auto& scaler = holder.AddComponent<UiScaler>();
        // Has to be set before the next frames run, because the scaler lays out the HUD during
        // them.
        scaler.keepAbove = 112;
        screen.Seconds(61.5f); // the stopwatch at its widest digits so far
        ExpectReadable(screen, scaler, "hud");
        {
            // Past an hour the stopwatch shows an hours piece too: it must still fit.
            auto& time = screen.Component<Engine::Label>("Time");
            // 3725.5 seconds is 1 hour, 2 minutes and 5.5 seconds.
            time.SetText(Common::TimeUtils::GetTime(3725.5f));
            SDL_Surface* raster = time.Raster(
                std::fabs(time.gameObject().GetComponent<Engine::RectTransform>()->ScreenScale().y));
            // A missing raster is an error here, unlike in ExpectReadable, because this text is
            // known not to be empty.
            ASSERT_NE(raster, nullptr);
            EXPECT_LE(raster->w,
                      time.gameObject().GetComponent<Engine::RectTransform>()->ScreenRect().width + 2);
        }
        for (const auto& g : scaler.Groups()) {
            // Y grows upwards, so the band starts at 720 - 112 = 608. Groups whose recorded box
            // starts there or higher may dip to 607.5 at most after scaling.
            if (g.box.y >= 720 - 112) {
                EXPECT_GE(g.rect->ScreenRect().y, 720 - 112.5f)
                    << g.rect->gameObject().Name() << " reaches into the level";
            }
        }

        // Firing the signal on the container's bus shows the card without playing a level. The
        // text and the number both describe the same 83.27 seconds.
        screen.Container().Resolve<Di::SignalBus>().Fire(
            Game::WinSignal(4, Common::TimeUtils::GetTime(83.27f), 83.27f));
        // The card need not appear at once, so frames are run until it reports itself shown or the
        // limit is reached.
        ASSERT_TRUE(screen.Until([&] { return screen.Find<Game::View::WinPlashka>().IsShown(); }, 3));
        ExpectReadable(screen, scaler, "win card");
        screen.Shoot("scale" + std::to_string(percent) + "-win");
        Engine::Rect card = screen.Object("Board").GetComponent<Engine::RectTransform>()->ScreenRect();
        // The card is 380 high at scale 100, so 475 is expected at 125 and 570 at 150.
        EXPECT_NEAR(card.height, 380 * percent / 100.0f, 2) << "the card has room for the whole scale";
        for (const char* button : {"Next", "Home"})
            EXPECT_TRUE(
                Inside(screen.Object(button).GetComponent<Engine::RectTransform>()->ScreenRect(), card))
                << button << " hangs off the card";
    }
}
