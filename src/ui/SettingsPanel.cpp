/*
 * Edits the player options through buttons and shows their current values, with a help view that
 * takes the place of the settings board. A click changes a copy of PlayerOptions and stores it;
 * the labels are not touched there. Update compares the options' revision with the one last shown
 * and calls Refresh when they differ, so changes made elsewhere reach the labels too. The second
 * component opens this panel from a button and pauses a running level first.
 */
#include "ui/SettingsPanel.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/PlayerOptions.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/Scene.h"
#include "ui/GameMenu.h"

#include <string>

namespace Gameplay::Common {
namespace {

using Engine::PlayerOptions;

// Applies one change to a copy of the options and hands the whole copy to Set, so the other
// options keep their current values. The methods below call it by its full name, because inside
// the class the plain name finds SettingsPanel::Update.
template <class Change> void Update(Change change) {
    PlayerOptions o = PlayerOptions::Get();
    change(o);
    PlayerOptions::Set(o);
}

std::string Percent(int value) {
    return std::to_string(value) + " %";
}

} // namespace

void SettingsPanel::Listen(Engine::Button* button, void (SettingsPanel::*action)()) {
    // A button left unset in the content is skipped, and the count test keeps the write below
    // inside the array. Start makes eleven calls for the 13 slots; a new button beyond those would
    // need a larger array, or it would get no listener.
    if (!button || _listenerCount >= static_cast<int>(std::size(_listeners)))
        return;
    // The button is stored beside its listener id, so OnDestroy can undo each registration without
    // knowing which field it came from.
    _listeners[_listenerCount++] = {button,
                                    button->OnClick.AddListener([this, action] { (this->*action)(); })};
}

void SettingsPanel::Start() {
    Listen(musicDown, &SettingsPanel::MusicDown);
    Listen(musicUp, &SettingsPanel::MusicUp);
    Listen(soundDown, &SettingsPanel::SoundDown);
    Listen(soundUp, &SettingsPanel::SoundUp);
    Listen(fullscreen, &SettingsPanel::ToggleFullscreen);
    Listen(scaleDown, &SettingsPanel::ScaleDown);
    Listen(scaleUp, &SettingsPanel::ScaleUp);
    Listen(motion, &SettingsPanel::ToggleMotion);
    Listen(helpOpen, &SettingsPanel::OpenHelp);
    Listen(helpClose, &SettingsPanel::CloseHelp);
    Listen(close, &SettingsPanel::Hide);
    Hide();
}

void SettingsPanel::OnDestroy() {
    for (int i = 0; i < _listenerCount; ++i)
        _listeners[i].button->OnClick.RemoveListener(_listeners[i].id);
    // With the count back at zero, a second call would remove nothing twice.
    _listenerCount = 0;
}

bool SettingsPanel::IsShown() const {
    return panel && panel->ActiveSelf();
}

void SettingsPanel::Show() {
    if (!panel)
        return;
    panel->SetActive(true);
    // Hide leaves the help and the board as they were, so closing the panel from the help would
    // otherwise bring the help up at the next opening.
    CloseHelp();
    // Update does nothing while the panel is hidden, so the labels may be out of date by now.
    Refresh();
}

void SettingsPanel::Hide() {
    if (panel)
        panel->SetActive(false);
}

void SettingsPanel::OpenHelp() {
    if (help)
        help->SetActive(true);
    if (board)
        board->SetActive(false);
}

void SettingsPanel::CloseHelp() {
    if (help)
        help->SetActive(false);
    if (board)
        board->SetActive(true);
}

// With VolumeStep at 10, a volume of 70 goes to Set as 60. The label follows when Update next sees
// a new revision.
void SettingsPanel::MusicDown() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.musicVolume -= VolumeStep; });
}
void SettingsPanel::MusicUp() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.musicVolume += VolumeStep; });
}
void SettingsPanel::SoundDown() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.soundVolume -= VolumeStep; });
}
void SettingsPanel::SoundUp() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.soundVolume += VolumeStep; });
}
void SettingsPanel::ToggleFullscreen() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.fullscreen = !o.fullscreen; });
}
void SettingsPanel::ScaleDown() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.uiScale -= ScaleStep; });
}
void SettingsPanel::ScaleUp() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.uiScale += ScaleStep; });
}
void SettingsPanel::ToggleMotion() {
    Gameplay::Common::Update([](PlayerOptions& o) { o.reduceMotion = !o.reduceMotion; });
}

void SettingsPanel::Refresh() {
    const PlayerOptions& o = PlayerOptions::Get();
    // Recorded together with the values written below, so that Update can tell whether the labels
    // still match the options.
    _shownRevision = PlayerOptions::Revision();
    if (musicValue)
        musicValue->SetText(Percent(o.musicVolume));
    if (soundValue)
        soundValue->SetText(Percent(o.soundVolume));
    if (scaleValue)
        scaleValue->SetText(Percent(o.uiScale));
    if (fullscreenValue)
        fullscreenValue->SetText(o.fullscreen ? "On" : "Off");
    // "On" means that motion is reduced, not that motion is on.
    if (motionValue)
        motionValue->SetText(o.reduceMotion ? "On" : "Off");
}

void SettingsPanel::Update() {
    if (!IsShown())
        return;
    if (Engine::Input::GetKeyDown(Engine::Key::Escape)) {
        // One press closes one layer: with the help up it brings the board back, and only the next
        // press hides the panel.
        if (help && help->ActiveSelf())
            CloseHelp();
        else
            Hide();
        // Skipping the refresh loses nothing: after CloseHelp the revisions still differ on the
        // next frame, and after Hide the next Show refreshes anyway.
        return;
    }
    if (_shownRevision != PlayerOptions::Revision()) // a button, or F11 behind the panel
        Refresh();
}

// Update may hide the panel on Escape before another component's Update looks at it. The state
// saved here does not change until the end of the frame, so HadEscape still answers true to that
// component.
void SettingsPanel::LateUpdate() {
    _wasShown = IsShown();
}

ROACH_REGISTER_COMPONENT(SettingsPanel, [](SettingsPanel& p, Engine::FieldReader& r) {
    r.ObjectRef("panel", p.panel);
    r.ObjectRef("help", p.help);
    r.ObjectRef("board", p.board);
    r.ComponentRef("musicDown", p.musicDown);
    r.ComponentRef("musicUp", p.musicUp);
    r.ComponentRef("musicValue", p.musicValue);
    r.ComponentRef("soundDown", p.soundDown);
    r.ComponentRef("soundUp", p.soundUp);
    r.ComponentRef("soundValue", p.soundValue);
    r.ComponentRef("fullscreen", p.fullscreen);
    r.ComponentRef("fullscreenValue", p.fullscreenValue);
    r.ComponentRef("scaleDown", p.scaleDown);
    r.ComponentRef("scaleUp", p.scaleUp);
    r.ComponentRef("scaleValue", p.scaleValue);
    r.ComponentRef("motion", p.motion);
    r.ComponentRef("motionValue", p.motionValue);
    r.ComponentRef("helpOpen", p.helpOpen);
    r.ComponentRef("helpClose", p.helpClose);
    r.ComponentRef("close", p.close);
});

void SettingsButton::Start() {
    _button = gameObject().GetComponent<Engine::Button>();
    if (_button)
        _listener = _button->OnClick.AddListener([this] { Open(); });
}

void SettingsButton::OnDestroy() {
    if (_button)
        _button->OnClick.RemoveListener(_listener);
}

void SettingsButton::Open() {
    auto& scene = gameObject().scene();
    // The time scale test matters because the same click resumes a paused level. Where the scene
    // has no GameMenu, the panel just opens.
    if (auto* menu = scene.FindObjectOfType<Game::View::GameMenu>(); menu && Engine::Time::TimeScale() > 0)
        menu->OnPauseClick();
    if (auto* settings = scene.FindObjectOfType<SettingsPanel>(true))
        settings->Show();
}

ROACH_REGISTER_COMPONENT(SettingsButton, [](SettingsButton&, Engine::FieldReader&) {});

} // namespace Gameplay::Common
