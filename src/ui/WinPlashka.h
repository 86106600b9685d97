#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"
#include "tween/Sequence.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Button;
class CanvasGroup;
class GameObject;
class Image;
class Label;
} // namespace Engine

namespace Tween {
class Manager;
}

namespace Gameplay::Common {
class SceneLoader;
}

namespace Gameplay::Game {
struct LevelsConfig;
struct WinSignal;
} // namespace Gameplay::Game

namespace Gameplay::Game::View {

class GameMenu;

/// The win panel: at the first win of the scene it fades in (0.5 s), then its images one
/// after another (0.1 s each), then becomes interactive with the time pulsing and a
/// blinking hint on the next button, which opens the next level, or the title screen
/// after the last one. A home button beside it leaves for the menu as the pause bar's
/// exit does, so a player who has had enough need not start the next level first.
class WinPlashka : public Engine::Component {
public:
    /// Seconds the hint stays shown, then hidden.
    static constexpr float OpenAnimationInterval = 0.4f;
    static constexpr float PanelFadeSeconds = 0.5f;
    static constexpr float ImageFadeSeconds = 0.1f;
    static constexpr float TimePulseSeconds = 0.8f;

    void Inject(Di::DiContainer& c) override;
    void Construct(Di::SignalBus& signalBus, Common::SceneLoader& sceneLoader);

    /// The win handler.
    void OnDeath(const WinSignal& signal);
    void OnNext();
    void Blink();
    /// The next button held (true: the hint is hidden and stops) or let go (blinks again).
    void OnPressedNext(bool isPressed);
    /// Back to the menu through the pause bar's exit (time resumed, the streak broken).
    void OnHome();
    /// Faded in and taking taps.
    bool IsShown() const { return _shown; }

    std::int32_t NextLevel() const { return _nextLevel; }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::CanvasGroup* _renderer = nullptr;
    Engine::Button* _next = nullptr;
    Engine::Label* _timer = nullptr;
    std::vector<Engine::Image*> _images;
    Engine::GameObject* _gameObjectToHide = nullptr;
    Engine::Button* _home = nullptr;
    GameMenu* _menu = nullptr;

private:
    void OnShown();
    void Unsubscribe();

    Di::SignalBus* _signalBus = nullptr;
    Common::SceneLoader* _sceneLoader = nullptr;
    const LevelsConfig* _config = nullptr;
    Tween::Manager* _tweens = nullptr;
    Di::SignalBus::Token _onWin;
    std::int32_t _nextLevel = 0;
    Tween::Sequence _sequence;
    Tween::Sequence _fadeIn;
    int _nextListener = 0;
    int _pressListener = 0;
    int _releaseListener = 0;
    int _homeListener = 0;
    bool _shown = false;
};

} // namespace Gameplay::Game::View
