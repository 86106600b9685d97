#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "ui/Tarak.h"

#include <cstdint>
#include <random>

namespace Engine {
class Button;
class Camera;
struct LaunchOptions;
} // namespace Engine

namespace Tween {
class Manager;
}

namespace Gameplay::Common {
class SceneLoader;
}

namespace Gameplay::Start {

/// The start screen's button: a tap sends thirty cockroaches running out of it in every
/// direction, 12° apart, within 0.3 s, and opens the menu 0.3 s after the last of them.
/// The button stays live: another tap starts another burst (the scene loader drops the
/// second menu request).
class StartButton : public Engine::Component {
public:
    /// Cockroaches in one burst.
    static constexpr std::int32_t Size = 30;
    /// The cockroaches appear at random moments within this many seconds.
    static constexpr float BurstSeconds = 0.3f;
    /// Seconds from the last cockroach to the menu request.
    static constexpr float MenuDelaySeconds = 0.3f;

    void Inject(Di::DiContainer& c) override;

    void OnStartClick();
    /// Where the cockroaches come out: the button's centre in the world of the camera.
    Engine::Vector2 SpawnPosition() const;

    void Awake() override;
    void OnDestroy() override;

    // Content.
    Engine::Button* _start = nullptr;
    /// The camera whose world the cockroaches run in (the scene's first camera if unset).
    Engine::Camera* camera = nullptr;

private:
    Common::SceneLoader* _sceneLoader = nullptr;
    Tarak::Pool* _pool = nullptr;
    Tween::Manager* _tweens = nullptr;
    std::mt19937 _random{1};
    int _listener = 0;
};

} // namespace Gameplay::Start
