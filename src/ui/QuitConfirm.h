#pragma once

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Gameplay::Common {
class GameServicesPanel;
class SettingsPanel;
} // namespace Gameplay::Common

namespace Gameplay::Menu {

/// Escape in the menu asks whether to quit: a small panel with Quit and Stay. Quit (a
/// click, or Enter, which finds the focus on it) closes the game the way closing its window does, so
/// everything is kept; Stay or a second Escape closes the panel. While a game-services panel is open, Escape
/// closes that panel instead.
class QuitConfirm : public Engine::Component {
public:
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool IsShown() const;
    /// Asks the game to close, as the window's close button does.
    static void Quit();

    // Content.
    Engine::GameObject* panel = nullptr;
    Engine::Button* quit = nullptr;
    Engine::Button* stay = nullptr;

private:
    Common::GameServicesPanel* _services = nullptr;
    Common::SettingsPanel* _settings = nullptr;
    bool _servicesShown = false; ///< a panel was open at the end of the last frame: its Escape is not ours
    int _quitListener = 0;
    int _stayListener = 0;
};

} // namespace Gameplay::Menu
