/*
 * Turns a click on the OK button into a request for the menu scene; without a scene loader in the
 * container the click does nothing.
 */
#include "ui/TitleInstaller.h"

#include "di/DiContainer.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "scenes/SceneLoader.h"

namespace Gameplay::Title {

void TitleInstaller::Inject(Di::DiContainer& c) {
    _sceneLoader = c.TryResolve<Common::SceneLoader>();
}

void TitleInstaller::Start() {
    if (_ok)
        _listener = _ok->OnClick.AddListener([this] { StartClick(); });
}

void TitleInstaller::OnDestroy() {
    // A zero id means no listener is held, either because Start added none or because it was
    // already removed.
    if (_ok && _listener)
        _ok->OnClick.RemoveListener(_listener);
    _listener = 0;
}

void TitleInstaller::StartClick() {
    if (_sceneLoader)
        _sceneLoader->LoadScene(Common::Level::Menu, 0);
}

ROACH_REGISTER_COMPONENT(TitleInstaller,
                         [](TitleInstaller& t, Engine::FieldReader& r) { r.ComponentRef("ok", t._ok); });

} // namespace Gameplay::Title
