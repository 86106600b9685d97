/*
 * Swaps the button's picture from a looping tween sequence that rests while the button is held.
 * Start finds the button and its image, hooks press and release if bound, and calls Blink; a press
 * kills the loop and sets the pressed picture, and a release calls Blink again. Blink kills the
 * old sequence before making another, so two loops never swap the same image.
 */
#include "ui/AnimatedButton.h"
#include "engine/PlayerOptions.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "tween/Manager.h"

namespace Gameplay::Start {

void AnimatedButton::Start() {
    _button = gameObject().GetComponent<Engine::Button>();
    if (!_button) {
        Engine::Log::Error("AnimatedButton on '" + gameObject().Name() +
                           "' needs a Button on the same object");
        return;
    }
    _image = _button->TargetGraphic();
    if (bindPress) {
        _pressListener = _button->OnPress.AddListener([this] { OnPressedNext(true); });
        _releaseListener = _button->OnRelease.AddListener([this] { OnPressedNext(false); });
    }
    Blink();
}

void AnimatedButton::OnDestroy() {
    _sequence.Kill();
    if (Engine::Button* b = _button.Get()) {
        b->OnPress.RemoveListener(_pressListener);
        b->OnRelease.RemoveListener(_releaseListener);
    }
}

void AnimatedButton::Blink() {
    _sequence.Kill();
    // No sequence runs in this case, so IsBlinking stays false, and a release puts the highlight
    // back through this same branch.
    if (Engine::PlayerOptions::ReduceMotion()) {
        if (Engine::Image* image = _image.Get())
            image->SetSprite(_blink); // a steady highlight
        return;
    }
    if (!_tweens)
        return;
    // The callback sits at the loop's end, the turn that two yoyo loops share, so it runs once per
    // pair of loops: at 0.2 s, 0.6 s, 1.0 s.
    _sequence = _tweens->CreateSequence()
                    .AppendInterval(OpenAnimationInterval)
                    .AppendCallback([this] { Swap(); })
                    .SetLoops(Tween::Endless, Tween::LoopType::Yoyo)
                    .SetLink(LifeToken());
}

void AnimatedButton::OnPressedNext(bool isPressed) {
    if (!isPressed) {
        Blink();
        return;
    }
    // Killed first, or the next swap would replace the pressed picture while the button is still
    // held.
    _sequence.Kill();
    if (Engine::Image* image = _image.Get())
        image->SetSprite(_pressed);
}

void AnimatedButton::Swap() {
    Engine::Image* image = _image.Get();
    if (!image)
        return;
    // Any picture other than _blink leads to _blink, so after a release the pressed picture stays
    // until the first swap and the highlight follows it.
    image->SetSprite(image->GetSprite() == _blink ? _normal : _blink);
}

ROACH_REGISTER_COMPONENT(AnimatedButton, [](AnimatedButton& b, Engine::FieldReader& r) {
    b._normal = Engine::ReadSprite(r, "normal", b._normal);
    b._blink = Engine::ReadSprite(r, "blink", b._blink);
    b._pressed = Engine::ReadSprite(r, "pressed", b._pressed);
    b.bindPress = r.Bool("bindPress", b.bindPress);
});

} // namespace Gameplay::Start
