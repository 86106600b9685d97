/*
 * Answers a click with a burst of pooled spawns at random moments, followed by a request for the
 * menu scene, all on one tween sequence. Inject must supply the pool and the tween manager before
 * a click has any effect. The seed from the launch options, when there are any, makes the spawn
 * moments repeatable.
 */
#include "ui/StartButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/LaunchOptions.h"
#include "engine/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "scenes/SceneLoader.h"
#include "tween/Manager.h"

namespace Gameplay::Start {

void StartButton::Inject(Di::DiContainer& c) {
    _sceneLoader = &c.Resolve<Common::SceneLoader>();
    _pool = &c.Resolve<Tarak::Pool>();
    _tweens = &c.Resolve<Tween::Manager>();
    if (const auto* options = c.TryResolve<Engine::LaunchOptions>())
        _random.seed(options->seed);
}

void StartButton::Awake() {
    if (_start)
        _listener = _start->OnClick.AddListener([this] { OnStartClick(); });
}

void StartButton::OnDestroy() {
    if (_start && _listener)
        _start->OnClick.RemoveListener(_listener);
    _listener = 0;
}

Engine::Vector2 StartButton::SpawnPosition() const {
    const Engine::GameObject& button = _start ? _start->gameObject() : gameObject();
    Engine::Camera* view = camera ? camera : gameObject().scene().FindObjectOfType<Engine::Camera>();
    auto* rect = button.GetComponent<Engine::RectTransform>();
    // Without a camera or a rectangle there is nothing to convert, so the object's own world
    // position is used.
    if (!view || !rect)
        return button.transform().Position();
    Engine::Rect r = rect->ScreenRect();
    // Canvas units are the logical screen's pixels.
    return view->ScreenToWorldPoint({r.x + r.width / 2, r.y + r.height / 2});
}

void StartButton::OnStartClick() {
    if (!_tweens || !_pool)
        return;
    Tween::Sequence sequence = _tweens->CreateSequence();
    std::uniform_real_distribution<float> when(0, BurstSeconds);
    for (std::int32_t k = 0; k < Size; ++k) {
        // 360 / 30 gives steps of 12°: k = 0 is 0° and k = 29 is 348°, so no direction comes up
        // twice.
        float angle = 360.0f / Size * static_cast<float>(k);
        // The angle is fixed at the click, but the position is worked out when the callback fires.
        sequence.InsertCallback(when(_random), [this, angle] { _pool->Spawn(angle, SpawnPosition()); });
    }
    // The wait counts from the latest random moment, not from BurstSeconds: a last spawn at 0.25 s
    // puts the menu request at 0.55 s.
    sequence.AppendInterval(MenuDelaySeconds)
        .AppendCallback([this] {
            if (_sceneLoader)
                _sceneLoader->LoadScene(Common::Level::Menu, 0);
        })
        .SetLink(LifeToken());
}

ROACH_REGISTER_COMPONENT(StartButton, [](StartButton& b, Engine::FieldReader& r) {
    r.ComponentRef("start", b._start);
    r.ComponentRef("camera", b.camera);
});

} // namespace Gameplay::Start
