/*
 * Subscribes to the click of the Button on the same object in Awake and unsubscribes in OnDestroy,
 * with the listener id linking the two. A click asks the sound service to play the effect set in
 * content.
 */
#include "services/SoundButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <string>

namespace Gameplay::Common {

void SoundButton::Awake() {
    _button = gameObject().GetComponent<Engine::Button>();
    if (!_button) {
        Engine::Log::Error("SoundButton on '" + gameObject().Name() + "' needs a Button on the same object");
        return;
    }
    _listener = _button->OnClick.AddListener([this] { PlaySoundOnClick(); });
}

void SoundButton::OnDestroy() {
    // Empty when Awake found no Button; no listener was added then, so there is none to remove.
    if (_button)
        _button->OnClick.RemoveListener(_listener);
    _button = nullptr;
}

void SoundButton::PlaySoundOnClick() {
    if (_soundService)
        _soundService->Play(_soundEffect, 1.0f, false);
}

ROACH_REGISTER_COMPONENT(SoundButton, [](SoundButton& b, Engine::FieldReader& r) {
    // An absent field keeps the default, BackButtonClick.
    if (!r.Has("soundEffect"))
        return;
    std::string name = r.String("soundEffect", "");
    auto effect = SoundEffectFromName(name);
    if (!effect)
        r.Fail("soundEffect", "'" + name + "' is not a sound effect name (such as \"BackButtonClick\")");
    b.SetEffect(*effect);
});

} // namespace Gameplay::Common
