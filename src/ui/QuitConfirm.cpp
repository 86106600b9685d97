/*
 * Opens and closes a quit dialog from Escape and two buttons, and posts SDL's quit event when the
 * quit button is clicked. Start finds the two panels that compete for Escape; LateUpdate notes
 * whether either is open, for the next frame's Update to consult.
 */
#include "ui/QuitConfirm.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "ui/GameServicesPanel.h"
#include "ui/SettingsPanel.h"

#include <SDL.h>

namespace Gameplay::Menu {

void QuitConfirm::Start() {
    _services = gameObject().scene().FindObjectOfType<Common::GameServicesPanel>(true);
    _settings = gameObject().scene().FindObjectOfType<Common::SettingsPanel>(true);
    if (quit)
        _quitListener = quit->OnClick.AddListener([] { Quit(); });
    if (stay)
        _stayListener = stay->OnClick.AddListener([this] { Hide(); });
    Hide();
}

void QuitConfirm::OnDestroy() {
    if (quit)
        quit->OnClick.RemoveListener(_quitListener);
    if (stay)
        stay->OnClick.RemoveListener(_stayListener);
}

bool QuitConfirm::IsShown() const {
    return panel && panel->ActiveSelf();
}

void QuitConfirm::Show() {
    if (panel)
        panel->SetActive(true);
}

void QuitConfirm::Hide() {
    if (panel)
        panel->SetActive(false);
}

void QuitConfirm::Quit() {
    // SDL_PushEvent copies the event into its queue, so a local is enough.
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

void QuitConfirm::Update() {
    const bool escape = Engine::Input::GetKeyDown(Engine::Key::Escape);
    if (IsShown()) {
        if (escape)
            Hide();
        // Without this return, the Escape that has just hidden the dialog would reach the test
        // below and show it again.
        return; // Enter presses the focused button (MenuKeys), Quit at first
    }
    // The live checks catch a panel opened earlier this frame; _servicesShown catches one that
    // closed itself on this very key press before this Update ran.
    if (escape && !_servicesShown && !(_services && _services->IsShown()) &&
        !(_settings && _settings->IsShown()))
        Show();
}

void QuitConfirm::LateUpdate() {
    _servicesShown = (_services && _services->IsShown()) || (_settings && _settings->IsShown());
}

ROACH_REGISTER_COMPONENT(QuitConfirm, [](QuitConfirm& q, Engine::FieldReader& r) {
    r.ObjectRef("panel", q.panel);
    r.ComponentRef("quit", q.quit);
    r.ComponentRef("stay", q.stay);
});

} // namespace Gameplay::Menu
