/*
 * Polls Escape and window focus each frame and turns them into a press of the pause button or,
 * after the round-end signal, into the win panel's way home. Update waits while a scene loads. The
 * menu and settings panel are looked up lazily and then kept.
 */
#include "ui/PauseKeys.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Time.h"
#include "scenes/SceneLoader.h"
#include "ui/GameMenu.h"
#include "ui/WinPlashka.h"
#include "engine/Scene.h"
#include "ui/SettingsPanel.h"

namespace Gameplay::Game::View {

void PauseKeys::Inject(Di::DiContainer& c) {
    _loader = c.TryResolve<Common::SceneLoader>();
    if (auto* bus = c.TryResolve<Di::SignalBus>())
        _roundEnd.Listen(*bus, [this] { _ended = true; });
}

void PauseKeys::Update() {
    if (!menu)
        menu = gameObject().GetComponent<GameMenu>();
    if (!menu || (_loader && _loader->IsLoading()))
        return;
    if (_ended) {
        if (Engine::Input::GetKeyDown(Engine::Key::Escape))
            if (auto* win = gameObject().scene().FindObjectOfType<WinPlashka>(); win && win->IsShown())
                win->OnHome();
        return;
    }
    if (!_settings)
        _settings = gameObject().scene().FindObjectOfType<Common::SettingsPanel>(true);
    const bool paused = Engine::Time::TimeScale() <= 0;
    // HadEscape covers a settings panel whose own Update ran earlier this frame: it has already
    // hidden itself, so IsShown is false, yet the key press was meant for it.
    const bool escape = Engine::Input::GetKeyDown(Engine::Key::Escape) &&
                        !(_settings && (_settings->IsShown() || _settings->HadEscape()));
    if (escape || (Engine::Input::FocusLost() && !paused))
        menu->OnPauseClick();
}

ROACH_REGISTER_COMPONENT(PauseKeys,
                         [](PauseKeys& k, Engine::FieldReader& r) { r.ComponentRef("menu", k.menu); });

} // namespace Gameplay::Game::View
