/*
 * Tracks a press from pointer down to pointer up and raises the button's events on the way.
 * BeginPress starts a press, and EndPress or CancelPress ends it, the latter without events. State
 * is worked out from the flags on each call, not stored. The setter and the enable hooks move a
 * shared counter that feeds PressableRevision, so a caller can tell when an earlier answer may be
 * stale.
 */
#include "engine/ui/Button.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/internal/Instances.h"

namespace Engine {

Button::Button() {
    UiInstances::List<Button>::Add(this);
}

Button::~Button() {
    UiInstances::List<Button>::Remove(this);
}

const std::vector<Button*>& Button::All() {
    return UiInstances::List<Button>::All();
}

unsigned Button::AllRevision() {
    return UiInstances::List<Button>::Revision();
}

unsigned Button::PressableRevision() {
    // Each part only grows, so the sum moves whenever one of them does.
    return UiInstances::List<Button>::Revision() + UiInstances::List<Canvas>::Revision() +
           UiInstances::List<CanvasGroup>::Revision() + UiInstances::PressableRevision();
}

void Button::SetInteractable(bool interactable) {
    if (interactable != _interactable)
        ++UiInstances::PressableRevision();
    _interactable = interactable;
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && !IsDestroyPending() &&
           CanvasGroup::Combined(gameObject()).interactable;
}

// Until a target is set, the image is looked up on each call. After SetTargetGraphic(nullptr) the
// answer is null, with no fallback to the object's own image.
Image* Button::TargetGraphic() const {
    return _targetSet ? _target.Get() : gameObject().GetComponent<Image>();
}

void Button::SetTargetGraphic(Image* image) {
    _target = Ref<Image>(image);
    _targetSet = true;
    if (image)
        image->_controller = Ref<Button>(this);
}

ButtonState Button::State() const {
    if (!IsInteractable())
        return ButtonState::Disabled;
    // Sliding off while held gives Normal and sliding back gives Pressed again, as _pressed stays
    // set throughout.
    if (_pressed && _pointerInside)
        return ButtonState::Pressed;
    return ButtonState::Normal;
}

void Button::Click() {
    if (IsInteractable())
        OnClick.Invoke();
}

void Button::Awake() {
    if (Image* image = TargetGraphic())
        image->_controller = Ref<Button>(this);
}

void Button::OnEnable() {
    ++UiInstances::PressableRevision();
}

void Button::OnDisable() {
    ++UiInstances::PressableRevision();
    // With the press forgotten, a later EndPress raises neither OnRelease nor OnClick.
    CancelPress();
}

void Button::BeginPress() {
    _pressed = _pointerInside = true;
    OnPress.Invoke();
}

void Button::EndPress(bool overThis) {
    bool wasPressed = _pressed;
    // Cleared before the events, so their handlers already find the button not held.
    CancelPress();
    if (!wasPressed)
        return;
    OnRelease.Invoke();
    // Asked after OnRelease, since its handlers may have disabled the button.
    if (overThis && IsInteractable())
        OnClick.Invoke();
}

ROACH_REGISTER_COMPONENT(Button, [](Button& b, FieldReader& r) {
    b.SetInteractable(r.Bool("interactable", b.Interactable()));
    // Both sprites are read before the transition, whose default depends on them.
    b.SetPressedSprite(ReadSprite(r, "pressedSprite", b.PressedSprite()));
    b.SetDisabledSprite(ReadSprite(r, "disabledSprite", b.DisabledSprite()));
    // Pictures given without a transition mean the author wants them shown.
    auto fallback = (b.PressedSprite() || b.DisabledSprite()) ? ButtonTransition::SpriteSwap : b.Transition();
    b.SetTransition(static_cast<ButtonTransition>(
        r.Enum("transition", {"None", "ColorTint", "SpriteSwap"}, static_cast<int>(fallback))));
    b.SetColors(r.Colour("normalColor", b.NormalColor()), r.Colour("pressedColor", b.PressedColor()),
                r.Colour("disabledColor", b.DisabledColor()));
});

} // namespace Engine
