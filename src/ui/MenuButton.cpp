/*
 * Shows one level in the menu as closed, opened or finished, and passes clicks on with the level's
 * number. SetUp applies a state and may be called again on the same button, so it first stops the
 * animations of the previous one. The main button and the lock button have separate handlers and
 * events. Both animations are skipped when the player asks for reduced motion.
 */
#include "ui/MenuButton.h"
#include "engine/PlayerOptions.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/render/SpriteField.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "services/TimeUtils.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

#include <string>

namespace Gameplay::Menu {

void MenuButton::Awake() {
    if (_button)
        _clickListener = _button->OnClick.AddListener([this] { OnClick(); });
    if (_lockButton)
        _lockListener = _lockButton->OnClick.AddListener([this] { OnLockedClick(); });
}

void MenuButton::OnDestroy() {
    // The blink callback captures this object, so the animations are stopped before the listeners
    // are dropped.
    _sequence.Kill();
    _jump.Kill();
    if (_button && _clickListener)
        _button->OnClick.RemoveListener(_clickListener);
    if (_lockButton && _lockListener)
        _lockButton->OnClick.RemoveListener(_lockListener);
    _clickListener = _lockListener = 0;
}

void MenuButton::OnLockedClick() {
    if (_padlock && _tweens) {
        // A quick second click would otherwise start from a half-grown padlock. Stopping the old
        // jump and restoring scale 1 gives each jump the same starting size.
        _jump.Kill();
        _padlock->transform().SetLocalScale({1, 1});
        // Two yoyo loops grow the padlock and bring it back to its normal size. With reduced
        // motion it stays still, but the event below is still raised.
        if (!Engine::PlayerOptions::ReduceMotion())
            _jump = Tween::Scale(*_tweens, _padlock->transform(), LockJumpScale, LockJumpSeconds)
                        .SetLoops(2, Tween::LoopType::Yoyo)
                        .SetLink(LifeToken());
    }
    if (LockedClick.ListenerCount() > 0)
        LockedClick.Invoke(_level);
}

void MenuButton::OnClick() {
    if (Click.ListenerCount() > 0)
        Click.Invoke(_level);
}

void MenuButton::SetUp(const MenuItem& item) {
    // Items count levels from 0 and the button from 1, so item 0 shows "1". The click events carry
    // this same 1-based number.
    _level = item.level + 1;
    if (_levelNumber)
        _levelNumber->SetText(std::to_string(_level));
    // A closed level turns off the main button; clicks on the lock come through the separate lock
    // button.
    if (_button)
        _button->SetInteractable(item.state != MenuButtonState::Closed);
    // A blink left from an earlier Opened state would keep swapping the sprite over the new
    // picture.
    _sequence.Kill();
    if (_timerObject)
        _timerObject->SetActive(item.state == MenuButtonState::Finished);
    if (_lockObject)
        _lockObject->SetActive(item.state == MenuButtonState::Closed);
    _jump.Kill();
    if (_padlock)
        _padlock->transform().SetLocalScale({1, 1});

    auto numberColour = [this](Engine::Color c) {
        if (_levelNumber)
            _levelNumber->SetColor(c);
    };
    auto picture = [this](const Engine::Sprite& s) {
        if (_buttonImage)
            _buttonImage->SetSprite(s);
    };
    switch (item.state) {
    case MenuButtonState::Closed:
        numberColour(_notCompletedColor);
        picture(_notCompleted);
        break;
    case MenuButtonState::Finished:
        numberColour(_completedColor);
        // Filled in just for this state, as the timer object is hidden in the other two.
        if (_timer)
            _timer->SetText(Common::TimeUtils::GetTime(item.time));
        picture(_completed);
        break;
    case MenuButtonState::Opened:
        // The highlighted picture is set before the blink, so it is there at once and stays when
        // the blink is left out. After that, each interval swaps the sprite, without end, until
        // the sequence is killed.
        picture(_openedCompleted);
        if (_tweens && !Engine::PlayerOptions::ReduceMotion()) // reduced: a steady highlight
            _sequence = _tweens->CreateSequence()
                            .AppendInterval(OpenAnimationInterval)
                            .AppendCallback([this] { SwapBlinkSprite(); })
                            .SetLoops(Tween::Endless, Tween::LoopType::Yoyo)
                            .SetLink(LifeToken());
        numberColour(_notCompletedColor);
        break;
    }
}

void MenuButton::SwapBlinkSprite() {
    if (!_buttonImage)
        return;
    // The current sprite itself tells which half of the blink is showing, so no flag is needed.
    // Any picture other than the highlight changes to the highlight.
    _buttonImage->SetSprite(_buttonImage->GetSprite() == _openedCompleted ? _notCompleted : _openedCompleted);
}

ROACH_REGISTER_COMPONENT(MenuButton, [](MenuButton& b, Engine::FieldReader& r) {
    r.ComponentRef("levelNumber", b._levelNumber);
    r.ComponentRef("timer", b._timer);
    r.ComponentRef("button", b._button);
    r.ComponentRef("buttonImage", b._buttonImage);
    b._completed = Engine::ReadSprite(r, "completed", b._completed);
    b._notCompleted = Engine::ReadSprite(r, "notCompleted", b._notCompleted);
    b._openedCompleted = Engine::ReadSprite(r, "openedCompleted", b._openedCompleted);
    r.ObjectRef("timerObject", b._timerObject);
    r.ObjectRef("lockObject", b._lockObject);
    r.ComponentRef("lockButton", b._lockButton);
    r.ObjectRef("padlock", b._padlock);
    b._completedColor = r.Colour("completedColor", b._completedColor);
    b._notCompletedColor = r.Colour("notCompletedColor", b._notCompletedColor);
});

} // namespace Gameplay::Menu
