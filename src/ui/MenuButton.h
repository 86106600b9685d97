#pragma once

#include "di/DiContainer.h"
#include "di/MonoMemoryPool.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/Sprite.h"
#include "engine/ui/UiEvent.h"
#include "tween/Manager.h"
#include "tween/Sequence.h"
#include "tween/Tweener.h"
#include "ui/MenuItem.h"

namespace Engine {
class Button;
class GameObject;
class Image;
class Label;
} // namespace Engine

namespace Gameplay::Menu {

/// One level button of the level-select menu, taken from a pool and set up with a
/// MenuItem: finished (number in the finished colour, best time shown), open (blinking
/// between the open and closed pictures) or closed (not interactable). A closed button
/// still answers a tap: its padlock jumps and LockedClick tells the menu, which says
/// what opens the level; the level button itself stays inert.
class MenuButton : public Engine::Component {
public:
    /// Seconds between two picture swaps of an open button's blink sequence.
    static constexpr float OpenAnimationInterval = 0.2f;
    /// A tapped padlock grows this much and back, each way in LockJumpSeconds.
    static constexpr float LockJumpScale = 1.4f;
    static constexpr float LockJumpSeconds = 0.1f;

    /// The pool of level buttons; spawning sets the button up with the item.
    class Pool : public Di::MonoMemoryPool<MenuButton, MenuItem> {
    protected:
        void Reinitialize(MenuItem item, MenuButton& button) override { button.SetUp(item); }
    };

    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &MenuButton::Construct); }
    void Construct(Tween::Manager& tweens) { _tweens = &tweens; }

    /// Applies an item: number, interactivity, time, picture and blinking.
    void SetUp(const MenuItem& item);
    /// Raises Click with the level number when someone listens.
    void OnClick();

    /// The one-based level number shown.
    std::int32_t Level() const { return _level; }
    bool IsBlinking() const { return _sequence.IsActive(); }

    /// Raised with the one-based level number when the button is clicked.
    Engine::UiEvent<std::int32_t> Click;
    /// Raised with the one-based level number when a closed button is tapped.
    Engine::UiEvent<std::int32_t> LockedClick;
    /// A tap on the closed button's lock: the padlock jumps, LockedClick is raised.
    void OnLockedClick();

    void Awake() override;
    void OnDestroy() override;

    // Content (in the editor's order).
    Engine::Label* _levelNumber = nullptr;
    Engine::Label* _timer = nullptr;
    Engine::Button* _button = nullptr;
    Engine::Image* _buttonImage = nullptr;
    Engine::Sprite _completed;
    Engine::Sprite _notCompleted;
    Engine::Sprite _openedCompleted;
    Engine::GameObject* _timerObject = nullptr;
    /// Shown only on a closed level. The closed picture itself carries no lock: the open
    /// level blinks between its own picture and the closed one, and a lock flashing on the
    /// one level the player should play next reads as "locked".
    Engine::GameObject* _lockObject = nullptr;
    /// On the lock, over the whole button: takes the taps of a closed level.
    Engine::Button* _lockButton = nullptr;
    Engine::GameObject* _padlock = nullptr;
    Engine::Color _completedColor = Engine::Color::White();
    Engine::Color _notCompletedColor = Engine::Color::White();

private:
    void SwapBlinkSprite();

    Tween::Sequence _sequence;
    Tween::Tweener _jump;
    std::int32_t _level = 0;
    Tween::Manager* _tweens = nullptr;
    int _clickListener = 0;
    int _lockListener = 0;
};

} // namespace Gameplay::Menu
