#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"
#include "tween/Sequence.h"

namespace Engine {
class Image;
}

namespace Tween {
class Manager;
}

namespace Gameplay::Common {
class SceneLoader;
}

namespace Gameplay::Game {
struct DeathSignal;
namespace Services {
class ISaveService;
}
} // namespace Gameplay::Game

namespace Gameplay::Game::View {

/// The dark panel of a death (or a restart): fades in over 1 s, waits 1 s, then loads the
/// same level again. The panel is a picture over the whole screen (a UI image, laid out
/// fully transparent), so it covers the level wherever the camera looks.
class DeathPlashkaComponent : public Engine::Component {
public:
    static constexpr float FadeSeconds = 1;
    static constexpr float WaitSeconds = 1;

    void Inject(Di::DiContainer& c) override;
    void Construct(Di::SignalBus& signalBus, Common::SceneLoader& sceneLoader,
                   Services::ISaveService& saveService);

    void OnDeath(const DeathSignal& deathSignal);

    void OnDestroy() override;

    // Content.
    Engine::Image* _renderer = nullptr;

private:
    void Unsubscribe();

    Di::SignalBus* _signalBus = nullptr;
    Common::SceneLoader* _sceneLoader = nullptr;
    Services::ISaveService* _saveService = nullptr;
    Tween::Manager* _tweens = nullptr;
    Di::SignalBus::Token _onDeath;
    Tween::Sequence _sequence;
};

} // namespace Gameplay::Game::View
