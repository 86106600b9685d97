#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"

namespace Gameplay::Game::Input {
class CockroachInput;
}

namespace Gameplay::Sandbox {

/// While the keyboard drives the sandbox hero, lights each pad of `input` while a key of its
/// control is held, so the pads teach the keys. Does nothing when the pads drive the hero
/// (--pads): then the crew on them is what shows.
class KeyPadLights : public Engine::Component {
public:
    void Inject(Di::DiContainer& container) override;
    void Update() override;

    // Content.
    Game::Input::CockroachInput* input = nullptr;

private:
    bool _keyboard = true;
};

} // namespace Gameplay::Sandbox
