#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace Engine {

class Image;

enum class ButtonTransition {
    None,       ///< the image always looks the same
    ColorTint,  ///< the image is tinted by the state's colour
    SpriteSwap, ///< the image shows the state's picture (when one is set)
};

enum class ButtonState { Normal, Pressed, Disabled };

/// A clickable UI element. The pointer reaches it through the graphics of its object
/// and of its children (UiInput routes the pointer): pointer down on it raises
/// OnPress, pointer up raises OnRelease, and an up over the same button that went
/// down on it raises OnClick — only while the button is interactable (its own flag, its
/// object active, every canvas group above interactable). Its look is drawn by its
/// target image: the image's own sprite is the normal picture.
class Button : public Component {
public:
    UiEvent<> OnClick;
    UiEvent<> OnPress;
    UiEvent<> OnRelease;

    Button();
    ~Button() override;
    Button(const Button&) = delete;
    Button& operator=(const Button&) = delete;

    /// Every button that exists, of every scene, in creation order (main thread only).
    static const std::vector<Button*>& All();
    /// Changes whenever a button is made or goes.
    static unsigned AllRevision();

    /// Changes whenever something besides its scene's make-up (Scene::Makeup) may have
    /// changed which buttons IsInteractable or the canvas above one: a button, canvas or
    /// canvas group made or gone, their flags, enabled states or sort orders.
    static unsigned PressableRevision();

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// Its flag, its object active and it enabled, and every canvas group above it
    /// interactable.
    bool IsInteractable() const;

    /// The image that shows the button's state; the image on the same object unless set.
    Image* TargetGraphic() const;
    void SetTargetGraphic(Image* image);

    ButtonTransition Transition() const { return _transition; }
    void SetTransition(ButtonTransition t) { _transition = t; }
    const Sprite& PressedSprite() const { return _pressedSprite; }
    void SetPressedSprite(Sprite s) { _pressedSprite = std::move(s); }
    const Sprite& DisabledSprite() const { return _disabledSprite; }
    void SetDisabledSprite(Sprite s) { _disabledSprite = std::move(s); }
    Color NormalColor() const { return _normalColor; }
    Color PressedColor() const { return _pressedColor; }
    Color DisabledColor() const { return _disabledColor; }
    void SetColors(Color normal, Color pressed, Color disabled) {
        _normalColor = normal;
        _pressedColor = pressed;
        _disabledColor = disabled;
    }

    /// Pressed while the pointer that went down on it is held over it.
    ButtonState State() const;

    /// Raises OnClick as a tap would, if interactable (scripted input, tests).
    void Click();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Pointer routing (UiInput) -----------------------------------------------
    /// Pointer went down on it: pressed, OnPress.
    void BeginPress();
    /// The held pointer moved on or off it.
    void SetPointerInside(bool inside) { _pointerInside = inside; }
    /// Pointer went up: OnRelease, then OnClick when `overThis` and still interactable.
    void EndPress(bool overThis);
    /// Forget a press without events (the pointer was lost).
    void CancelPress() { _pressed = _pointerInside = false; }
    bool IsHeld() const { return _pressed; }

private:
    bool _interactable = true;
    ButtonTransition _transition = ButtonTransition::ColorTint;
    Sprite _pressedSprite;
    Sprite _disabledSprite;
    Color _normalColor = Color::White();
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Image> _target;
    bool _targetSet = false;
    bool _pressed = false;
    bool _pointerInside = false;
};

} // namespace Engine
