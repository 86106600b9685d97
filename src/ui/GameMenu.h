#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"

#include <cstdint>

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace Gameplay::Common {
class SceneLoader;
}

namespace Gameplay::Game::Services {
class ISaveService;
}

namespace Gameplay::Game::View {

/// The game scene's pause bar: pause / resume (the time scale, read at each click),
/// restart (a death without a hazard, so the normal death flow replays the level) and
/// exit to the menu. Restart and exit always resume time first. While the bar has the
/// level paused, its shade (content: a dimming layer with a "Paused" line) is shown, so
/// the pause reads at a glance and not only from the button's picture.
class GameMenu : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Construct(Common::SceneLoader& loader, Services::ISaveService& saveService, std::int32_t level);

    void OnPauseClick();
    void OnRefreshClick();
    void OnExitClick();

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Button* _exit = nullptr;
    Engine::Button* _refresh = nullptr;
    Engine::Button* _pause = nullptr;
    Engine::Sprite _pauseActive;
    Engine::Sprite _pauseNormal;
    Engine::Sprite _resumeActive;
    Engine::Sprite _resumeNormal;
    Engine::GameObject* _pausedShade = nullptr;

private:
    void ShowShade(bool shown);
    void ShowPauseSprites(const Engine::Sprite& normal, const Engine::Sprite& pressed);

    Common::SceneLoader* _loader = nullptr;
    Services::ISaveService* _saveService = nullptr;
    std::int32_t _level = 0;
    Di::SignalBus* _signalBus = nullptr;
    int _exitListener = 0;
    int _refreshListener = 0;
    int _pauseListener = 0;
};

} // namespace Gameplay::Game::View
