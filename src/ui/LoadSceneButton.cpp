/*
 * Opens a configured scene when its button is clicked. Injection supplies the loader, Start finds
 * the button and subscribes, and OnDestroy unsubscribes.
 */
#include "ui/LoadSceneButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "scenes/SceneLoader.h"

namespace Gameplay::Common {

namespace {

void ReadFields(LoadSceneButton& b, Engine::FieldReader& r) {
    r.ComponentRef("button", b._button);
    // The names are matched to Level by position, so this list must keep the order of the enum's
    // values.
    b._scene =
        static_cast<Level>(r.Enum("scene", {"Start", "Menu", "Game", "Title"}, static_cast<int>(b._scene)));
    b._index = r.Int("index", b._index);
}

} // namespace

void LoadSceneButton::Start() {
    if (!_button)
        _button = gameObject().GetComponent<Engine::Button>();
    if (_button)
        _listener = _button->OnClick.AddListener([this] { OnClick(); });
}

void LoadSceneButton::OnDestroy() {
    if (_button && _listener)
        _button->OnClick.RemoveListener(_listener);
}

void LoadSceneButton::OnClick() {
    // The loader is resolved optionally and may be null; the click is then logged as an error
    // instead of being lost.
    if (_sceneLoader)
        _sceneLoader->LoadScene(_scene, _index);
    else
        Engine::Log::Error("LoadSceneButton: no scene loader to open " + std::string(ToString(_scene)));
}

ROACH_REGISTER_COMPONENT(LoadSceneButton, ReadFields);

} // namespace Gameplay::Common
