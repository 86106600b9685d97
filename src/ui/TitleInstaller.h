#pragma once

#include "di/ComponentInstaller.h"

namespace Engine {
class Button;
}

namespace Gameplay::Common {
class SceneLoader;
}

namespace Gameplay::Title {

/// The title screen's installer (it binds nothing) and its one button: OK opens the menu.
class TitleInstaller : public Di::ComponentInstaller {
public:
    void Inject(Di::DiContainer& c) override;
    void InstallBindings(Di::DiContainer&) override {}

    void StartClick();

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Button* _ok = nullptr;

private:
    Common::SceneLoader* _sceneLoader = nullptr;
    int _listener = 0;
};

} // namespace Gameplay::Title
