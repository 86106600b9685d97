#pragma once

#include "services/SoundService.h"

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/ui/Button.h"

namespace Gameplay::Common {

/// Plays its sound effect (full volume, once) whenever the button on its object is
/// clicked. Needs a Button on the same object.
class SoundButton : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &SoundButton::Construct); }
    void Construct(SoundService& soundService) { _soundService = &soundService; }

    SoundEffect Effect() const { return _soundEffect; }
    void SetEffect(SoundEffect effect) { _soundEffect = effect; }

    void Awake() override;
    void OnDestroy() override;
    void PlaySoundOnClick();

private:
    SoundEffect _soundEffect = SoundEffect::BackButtonClick;
    SoundService* _soundService = nullptr;
    Engine::Ref<Engine::Button> _button;
    int _listener = 0;
};

} // namespace Gameplay::Common
