#pragma once

#include "engine/Component.h"

namespace Engine {
class Button;
class GameObject;
class Label;
} // namespace Engine

namespace Gameplay::Common {

/// The desktop settings, from the menu and from the pause bar: music and sound volume
/// in steps of 10 %, full screen, UI scale (100-150 %), reduce motion, and a help panel
/// with the keys and the game controller's buttons. Changes take effect at once and
/// are kept with the window settings; the music and sound switches are left to the
/// menu. Escape closes the help, then the panel.
class SettingsPanel : public Engine::Component {
public:
    static constexpr int VolumeStep = 10;
    static constexpr int ScaleStep = 10;

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Show();
    void Hide();
    bool IsShown() const;
    /// Open at the end of the last frame: this frame's Escape is the panel's.
    bool HadEscape() const { return _wasShown; }

    // Content.
    Engine::GameObject* panel = nullptr;
    Engine::GameObject* help = nullptr;
    Engine::GameObject* board = nullptr; ///< the settings themselves, hidden under the help
    Engine::Button* musicDown = nullptr;
    Engine::Button* musicUp = nullptr;
    Engine::Label* musicValue = nullptr;
    Engine::Button* soundDown = nullptr;
    Engine::Button* soundUp = nullptr;
    Engine::Label* soundValue = nullptr;
    Engine::Button* fullscreen = nullptr;
    Engine::Label* fullscreenValue = nullptr;
    Engine::Button* scaleDown = nullptr;
    Engine::Button* scaleUp = nullptr;
    Engine::Label* scaleValue = nullptr;
    Engine::Button* motion = nullptr;
    Engine::Label* motionValue = nullptr;
    Engine::Button* helpOpen = nullptr;
    Engine::Button* helpClose = nullptr;
    Engine::Button* close = nullptr;

private:
    void Listen(Engine::Button* button, void (SettingsPanel::*action)());
    void MusicDown();
    void MusicUp();
    void SoundDown();
    void SoundUp();
    void ToggleFullscreen();
    void ScaleDown();
    void ScaleUp();
    void ToggleMotion();
    void OpenHelp();
    void CloseHelp();
    void Refresh();

    struct Listener {
        Engine::Button* button;
        int id;
    };
    Listener _listeners[13]{};
    int _listenerCount = 0;
    bool _wasShown = false;
    unsigned _shownRevision = ~0u;
};

/// The menu's and the pause bar's settings button: opens the scene's settings panel,
/// pausing a level first (the panel is read at leisure).
class SettingsButton : public Engine::Component {
public:
    void Start() override;
    void OnDestroy() override;
    void Open();

private:
    Engine::Button* _button = nullptr;
    int _listener = 0;
};

} // namespace Gameplay::Common
