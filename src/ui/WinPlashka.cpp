/*
 * Runs the win panel from the win signal to the scene change. Construct subscribes; the handler
 * stores the next level and the time, drops the subscription and builds a fade whose final
 * callback makes the panel interactive and starts the blinking hint. Button listeners then stop or
 * restart that blink, load a scene or hand over to the menu. The hint object is shared by the
 * blink, the press handler and OnNext, so each kills the blink sequence before settling the hint.
 */
#include "ui/WinPlashka.h"
#include "engine/PlayerOptions.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "level/LevelsConfig.h"
#include "level/WinSignal.h"
#include "scenes/SceneLoader.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"
#include "ui/GameMenu.h"

namespace Gameplay::Game::View {

void WinPlashka::Inject(Di::DiContainer& c) {
    // The config may be absent, in which case OnNext counts zero levels; the tween manager is
    // required.
    _config = c.TryResolve<LevelsConfig>();
    _tweens = &c.Resolve<Tween::Manager>();
    c.Invoke(*this, &WinPlashka::Construct);
}

void WinPlashka::Construct(Di::SignalBus& signalBus, Common::SceneLoader& sceneLoader) {
    _signalBus = &signalBus;
    _sceneLoader = &sceneLoader;
    // The handler captures this, so the token is kept for OnDestroy to unsubscribe with.
    _onWin = signalBus.Subscribe<WinSignal>([this](const WinSignal& s) { OnDeath(s); });
}

void WinPlashka::Start() {
    if (_home)
        _homeListener = _home->OnClick.AddListener([this] { OnHome(); });
    if (!_next)
        return;
    _nextListener = _next->OnClick.AddListener([this] { OnNext(); });
    _pressListener = _next->OnPress.AddListener([this] { OnPressedNext(true); });
    _releaseListener = _next->OnRelease.AddListener([this] { OnPressedNext(false); });
}

void WinPlashka::OnDestroy() {
    _sequence.Kill();
    _fadeIn.Kill();
    Unsubscribe();
    if (_home)
        _home->OnClick.RemoveListener(_homeListener);
    if (_next) {
        _next->OnClick.RemoveListener(_nextListener);
        _next->OnPress.RemoveListener(_pressListener);
        _next->OnRelease.RemoveListener(_releaseListener);
    }
}

void WinPlashka::Unsubscribe() {
    // Runs after the first win and again on destruction; the cleared token makes the second call
    // do nothing.
    if (_signalBus && _onWin)
        _signalBus->Unsubscribe(_onWin);
    _onWin = {};
}

void WinPlashka::OnDeath(const WinSignal& signal) {
    _nextLevel = signal.Level + 1;
    if (_timer)
        _timer->SetText(signal.Time);
    Unsubscribe(); // the first win only
    // The subscription is already gone here, so without a tween manager or panel no later win
    // shows it either. OnShown relies on this check and uses both pointers untested.
    if (!_tweens || !_renderer)
        return;
    _fadeIn = _tweens->CreateSequence();
    _fadeIn.Append(Tween::Fade(*_tweens, *_renderer, 1, PanelFadeSeconds));
    // Image i starts at 0.5 + i * 0.1 s, so the third (i = 2) fades from 0.7 to 0.8 s. An empty
    // slot still takes up its 0.1 s.
    for (std::size_t i = 0; i < _images.size(); ++i)
        if (_images[i])
            _fadeIn.Insert(PanelFadeSeconds + static_cast<float>(i) * ImageFadeSeconds,
                           Tween::Fade(*_tweens, *_images[i], 1, ImageFadeSeconds));
    _fadeIn.AppendCallback([this] { OnShown(); }).SetLink(LifeToken());
}

void WinPlashka::OnShown() {
    _shown = true;
    _renderer->SetInteractable(true);
    _renderer->SetBlocksRaycasts(true);
    if (_gameObjectToHide)
        _gameObjectToHide->SetActive(true);
    if (_timer && !Engine::PlayerOptions::ReduceMotion())
        Tween::Fade(*_tweens, *_timer, 0, TimePulseSeconds)
            .SetLoops(Tween::Endless, Tween::LoopType::Restart);
    Blink();
}

void WinPlashka::Blink() {
    // Killed first so that a repeated call, as on each release of the button, never leaves two
    // sequences toggling the same hint.
    _sequence.Kill();
    if (Engine::PlayerOptions::ReduceMotion()) {
        if (_gameObjectToHide)
            _gameObjectToHide->SetActive(true); // shown steadily
        return;
    }
    if (!_tweens)
        return;
    // Each loop waits 0.4 s and then flips the hint, so a full blink takes 0.8 s. After a release
    // the hint starts hidden and comes back at the first flip.
    _sequence = _tweens->CreateSequence()
                    .AppendInterval(OpenAnimationInterval)
                    .AppendCallback([this] {
                        if (_gameObjectToHide)
                            _gameObjectToHide->SetActive(!_gameObjectToHide->ActiveInHierarchy());
                    })
                    .SetLoops(Tween::Endless, Tween::LoopType::Restart)
                    .SetLink(LifeToken());
}

void WinPlashka::OnPressedNext(bool isPressed) {
    if (!isPressed) {
        Blink();
        return;
    }
    _sequence.Kill();
    if (_gameObjectToHide)
        _gameObjectToHide->SetActive(false);
}

void WinPlashka::OnNext() {
    _sequence.Kill();
    if (_gameObjectToHide)
        _gameObjectToHide->SetActive(false);
    if (!_sceneLoader)
        return;
    auto levelCount = _config ? static_cast<std::int32_t>(_config->levels.size()) : 0;
    // Levels count from one: with 30 levels, winning the 30th gives 31 and opens the title, while
    // winning the 29th gives 30 and opens that level.
    if (_nextLevel == levelCount + 1)
        _sceneLoader->LoadScene(Common::Level::Title, 0);
    else
        _sceneLoader->LoadScene(Common::Level::Game, _nextLevel);
}

void WinPlashka::OnHome() {
    _sequence.Kill();
    if (_menu)
        _menu->OnExitClick();
}

ROACH_REGISTER_COMPONENT(WinPlashka, [](WinPlashka& w, Engine::FieldReader& r) {
    r.ComponentRef("renderer", w._renderer);
    r.ComponentRef("next", w._next);
    r.ComponentRef("timer", w._timer);
    r.ComponentRefs("images", w._images);
    r.ObjectRef("gameObjectToHide", w._gameObjectToHide);
    r.ComponentRef("home", w._home);
    r.ComponentRef("menu", w._menu);
});

} // namespace Gameplay::Game::View
