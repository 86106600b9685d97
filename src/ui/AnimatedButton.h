#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "tween/Manager.h"
#include "tween/Sequence.h"

namespace Engine {
class Button;
class Image;
} // namespace Engine

namespace Gameplay::Start {

/// Makes the button on its object blink between two pictures until it is pressed;
/// while held it shows the pressed picture, and released it blinks again.
class AnimatedButton : public Engine::Component {
public:
    /// Seconds between two picture swaps.
    static constexpr float OpenAnimationInterval = 0.2f;

    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &AnimatedButton::Construct); }
    void Construct(Tween::Manager& tweens) { _tweens = &tweens; }

    /// Restarts the blinking.
    void Blink();
    /// True while pressed (shows the pressed picture), false on release (blinks again).
    void OnPressedNext(bool isPressed);
    bool IsBlinking() const { return _sequence.IsActive(); }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::Sprite _normal;
    Engine::Sprite _blink;
    Engine::Sprite _pressed;
    /// Binds OnPressedNext to the button's press and release (the scene's binding).
    bool bindPress = true;

private:
    void Swap();

    Engine::Ref<Engine::Button> _button;
    Engine::Ref<Engine::Image> _image;
    Tween::Sequence _sequence;
    Tween::Manager* _tweens = nullptr;
    int _pressListener = 0;
    int _releaseListener = 0;
};

} // namespace Gameplay::Start
