#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "scenes/Level.h"

#include <cstdint>

namespace Engine {
class Button;
}
namespace Gameplay::Common {
class SceneLoader;
}

namespace Gameplay::Common {

/// A button that opens a scene through the scene loader: `scene` with `index` (the level
/// number for the game scene).
class LoadSceneButton : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override { _sceneLoader = c.TryResolve<SceneLoader>(); }
    void Start() override;
    void OnDestroy() override;
    void OnClick();

    // Content.
    Engine::Button* _button = nullptr; ///< the button on the same object when unset
    Level _scene = Level::Menu;
    std::int32_t _index = 0;

private:
    SceneLoader* _sceneLoader = nullptr;
    int _listener = 0;
};

} // namespace Gameplay::Common
