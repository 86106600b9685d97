// Escape and focus loss as a desktop player meets them, fed as real SDL events.

#include "FlowRun.h"

#include "ui/GameServicesPanel.h"
#include "ui/MenuKeys.h"
#include "ui/QuitConfirm.h"
#include "ui/SettingsPanel.h"
#include "engine/PlayerOptions.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Label.h"

#include <SDL.h>

namespace {

using FlowTest::FlowRun;

// Queues a press and its release together; neither has an effect until a later Frame reads the
// queue. SDL copies each event, so the local one may go out of scope at once.
void PushKey(SDL_Scancode code) {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        SDL_PushEvent(&e);
    }
}

void PushWindow(SDL_WindowEventID event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

// Judges a pause by its effect on the global time scale, so it holds whatever set it: focus loss,
// Escape or the settings.
bool Paused() {
    return Engine::Time::TimeScale() <= 0;
}

TEST(DesktopKeys, FocusLossPausesALevelOnceAndOnlyThePlayerResumes) {
    FlowRun run("Game", 1, "focus");
    run.Frames(3);
    ASSERT_FALSE(Paused());

    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    run.Frame();
    EXPECT_TRUE(Paused());
    PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    run.Frames(3);
    EXPECT_TRUE(Paused()) << "coming back does not resume by itself";
    // Minimizing must not act as a toggle on a level that is already paused, or it would start the
    // level again.
    PushWindow(SDL_WINDOWEVENT_MINIMIZED);
    run.Frame();
    EXPECT_TRUE(Paused()) << "a level already paused stays paused";

    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frame();
    EXPECT_FALSE(Paused()) << "Escape presses the pause bar's button: it resumes";
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_TRUE(Paused());
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_FALSE(Paused());
}

TEST(DesktopKeys, NeitherFocusLossNorEscapePausesDuringASceneChange) {
    FlowRun run("Game", 1, "change");
    run.Frames(3);
    // One frame follows the request so that the loader is busy when the events arrive. UntilScene
    // then gives the change up to 600 frames and returns -1 if a pause had stopped it.
    run.Loader().LoadScene(Gameplay::Common::Level::Menu, 0);
    run.Frame();
    ASSERT_TRUE(run.Loader().IsLoading());
    PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    run.Frame();
    EXPECT_FALSE(Paused());
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frame();
    EXPECT_FALSE(Paused());
    EXPECT_GT(run.UntilScene("Menu"), 0) << "the change goes on";
}

TEST(DesktopKeys, EscapeInTheMenuClosesAServicesPanelThenAsksWhetherToQuit) {
    FlowRun run("Menu", std::nullopt, "quit");
    run.Frames(3);
    auto* confirm = run.Scene().FindObjectOfType<Gameplay::Menu::QuitConfirm>(true);
    auto* services = run.Scene().FindObjectOfType<Gameplay::Common::GameServicesPanel>(true);
    ASSERT_NE(confirm, nullptr);
    ASSERT_NE(services, nullptr);

    // The panel is switched on directly, with no button pressed. It has to take the first Escape
    // alone; if the quit question saw the same key, one press would do two things.
    services->panel->SetActive(true);
    run.Frame();
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_FALSE(services->IsShown());
    EXPECT_FALSE(confirm->IsShown()) << "that Escape closed the panel only";

    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    ASSERT_TRUE(confirm->IsShown());
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_FALSE(confirm->IsShown()) << "a second Escape stays";

    confirm->stay->Click();
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    ASSERT_TRUE(confirm->IsShown());
    confirm->stay->Click();
    EXPECT_FALSE(confirm->IsShown());
    // Frame returns false once the game is to end, so true here means that the answer did not
    // request a quit.
    EXPECT_TRUE(run.Game().Frame()) << "staying keeps the game running";

    auto* keys = run.Scene().FindObjectOfType<Gameplay::Common::MenuKeys>();
    ASSERT_NE(keys, nullptr);
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_EQ(keys->Focused(), confirm->stay) << "the panel opens on the choice that keeps playing";
    PushKey(SDL_SCANCODE_RETURN);
    run.Frames(2);
    EXPECT_FALSE(confirm->IsShown()) << "a stray Enter stays";
    EXPECT_TRUE(run.Game().Frame());

    // The focus starts on the stay button, so quitting by keys takes a deliberate move left before
    // Enter.
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    PushKey(SDL_SCANCODE_LEFT);
    run.Frames(2);
    EXPECT_EQ(keys->Focused(), confirm->quit);
    PushKey(SDL_SCANCODE_RETURN);
    // Only one frame is run after Enter, as the next call is the one whose false result is
    // checked.
    run.Frame();
    EXPECT_FALSE(run.Game().Frame()) << "Enter quits as closing the window does";
}

TEST(DesktopKeys, ArrowsAndEnterOpenALevelFromTheMenu) {
    FlowRun run("Menu", std::nullopt, "arrows");
    run.Frames(3);
    auto* keys = run.Scene().FindObjectOfType<Gameplay::Common::MenuKeys>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->Focused(), nullptr) << "the menu waits for a key before showing a focus";
    PushKey(SDL_SCANCODE_DOWN);
    run.Frames(2);
    ASSERT_NE(keys->Focused(), nullptr);
    auto* menu = run.Scene().FindObjectOfType<Gameplay::Menu::MenuPanel>();
    // The target is the button of the first active level item. The loop allows up to four more
    // presses, since there may be several stops above it, and ends as soon as the focus lands
    // there.
    Engine::Button* first = menu->ActiveItems().front()->_button;
    for (int i = 0; i < 4 && keys->Focused() != first; ++i) {
        PushKey(SDL_SCANCODE_DOWN);
        run.Frames(2);
    }
    ASSERT_EQ(keys->Focused(), first) << "down from the top row reaches the first level";
    PushKey(SDL_SCANCODE_RETURN);
    EXPECT_GT(run.UntilScene("Game"), 0);
    EXPECT_EQ(run.Level(), 1);
}

TEST(DesktopKeys, TheTitlesOkHasTheFocusFromTheStart) {
    FlowRun title("Title", std::nullopt, "title");
    title.Frames(3);
    PushKey(SDL_SCANCODE_RETURN);
    EXPECT_GT(title.UntilScene("Menu"), 0);
}

TEST(DesktopKeys, SettingsChangeVolumesAtOnceAndTheirEscapeIsTheirOwn) {
    FlowRun run("Menu", std::nullopt, "settings");
    run.Frames(3);
    auto* settings = run.Scene().FindObjectOfType<Gameplay::Common::SettingsPanel>(true);
    auto* opener = run.Scene().FindObjectOfType<Gameplay::Common::SettingsButton>();
    auto* confirm = run.Scene().FindObjectOfType<Gameplay::Menu::QuitConfirm>(true);
    ASSERT_TRUE(settings && opener && confirm);
    opener->Open();
    run.Frame();
    ASSERT_TRUE(settings->IsShown());
    // Each click moves a value by ten: music goes 100, 90, 80 and the scale 100 to 110. The values
    // are read back with the panel still open, so they must apply without a confirming step.
    settings->musicDown->Click();
    settings->musicDown->Click();
    settings->scaleUp->Click();
    for (int i = 0; i < 9; ++i)
        settings->soundUp->Click(); // already at the top: stays at 100
    run.Frames(2);
    EXPECT_EQ(Engine::PlayerOptions::Get().musicVolume, 80);
    EXPECT_EQ(Engine::PlayerOptions::Get().soundVolume, 100);
    EXPECT_EQ(Engine::PlayerOptions::Get().uiScale, 110);
    // The option is a percentage and the audio group's volume a factor, so 80 has to arrive as
    // 0.8.
    EXPECT_FLOAT_EQ(Engine::AudioSource::GroupVolume(true), 0.8f) << "music is heard at the new volume";
    EXPECT_EQ(settings->musicValue->Text(), "80 %");

    // The help lies on top of the settings, so Escape has to peel off one layer per press: first
    // the help, then the settings, and not the quit question as well.
    settings->helpOpen->Click();
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_TRUE(settings->IsShown()) << "the first Escape closes the help";
    EXPECT_FALSE(settings->help->ActiveSelf());
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_FALSE(confirm->IsShown()) << "closing the settings does not ask to quit";
}

TEST(DesktopKeys, SettingsFromThePauseBarPauseTheLevelAndStayPausedWhenClosed) {
    FlowRun run("Game", 1, "pausebar");
    run.Frames(3);
    auto* settings = run.Scene().FindObjectOfType<Gameplay::Common::SettingsPanel>(true);
    auto* opener = run.Scene().FindObjectOfType<Gameplay::Common::SettingsButton>();
    ASSERT_TRUE(settings && opener);
    // Opening the settings pauses the level by itself. Had the closing Escape also reached the
    // pause button, time would be running again at the end.
    opener->Open();
    run.Frame();
    EXPECT_TRUE(Paused());
    PushKey(SDL_SCANCODE_ESCAPE);
    run.Frames(2);
    EXPECT_FALSE(settings->IsShown());
    EXPECT_TRUE(Paused()) << "that Escape was the panel's, not the pause button's";
}

TEST(DesktopKeys, ReduceMotionChangesScenesWithAFadeInsteadOfTheSwarm) {
    FlowRun run("Game", 1, "motion");
    run.Frames(3);
    // The current options are copied and one field is changed, so the others keep their values.
    // They are set before LoadScene so that the change begins with the option on.
    Engine::PlayerOptions o = Engine::PlayerOptions::Get();
    o.reduceMotion = true;
    Engine::PlayerOptions::Set(o);
    run.Loader().LoadScene(Gameplay::Common::Level::Menu, 0);
    ASSERT_TRUE(run.Until([&] { return run.Loader().IsLoaded(); }, 300));
    run.Frames(10);
    EXPECT_FALSE(run.Swarm()._tarakans->ActiveSelf()) << "the swarm stays home";
    EXPECT_TRUE(run.Swarm().IsRunning()) << "the fade covers the change";
    EXPECT_GT(run.UntilScene("Menu"), 0);
    EXPECT_TRUE(run.Until([&] { return !run.Swarm().IsRunning(); }, 120)) << "and ends soon after";
}

} // namespace
