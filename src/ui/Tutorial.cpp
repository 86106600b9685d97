/*
 * Leads the player with a pulsing circle, first over a crew member and then over a pad. Start
 * finds both, subscribes to their signals and begins the pulse; selecting the crew member moves
 * the circle to the pad, and clicking the pad records the tutorial as finished and hides the
 * circle. _sequence holds the endless pulse, so it must be killed when the tutorial ends.
 */
#include "ui/Tutorial.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "level/CockroachButton.h"
#include "level/CockroachItem.h"
#include "services/ISaveService.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

namespace Gameplay::Game::View {

void Tutorial::Inject(Di::DiContainer& c) {
    _tweens = &c.Resolve<Tween::Manager>();
    c.Invoke(*this, &Tutorial::Construct);
}

void Tutorial::Start() {
    Engine::Scene& scene = gameObject().scene();
    _cock = scene.FindObjectOfType<CockroachItem>();
    _right = scene.FindObjectOfType<CockroachButton>();
    if (!_cock || !_right || !_cockCircle) {
        Engine::Log::Error("Tutorial: the level needs an active crew member and an active pad (and the "
                           "overlay its circle); the tutorial is not shown");
        if (_cockCircle)
            _cockCircle->gameObject().SetActive(false);
        // Returning before the subscriptions leaves the circle hidden and no pulse running.
        return;
    }
    _selectListener = _cock->SelectCock.Subscribe([this] { OnSelect(); });
    _clickListener = _right->Clicked.Subscribe([this] { OnClicked(); });
    _cockCircle->transform().SetPosition(_cock->transform().Position());
    Blll();
}

void Tutorial::OnDestroy() {
    _sequence.Kill();
    // The crew member or the pad may be gone before this component, so each is unsubscribed only
    // if Get still finds it.
    if (CockroachItem* cock = _cock.Get())
        cock->SelectCock.Unsubscribe(_selectListener);
    if (CockroachButton* pad = _right.Get())
        pad->Clicked.Unsubscribe(_clickListener);
}

void Tutorial::Blll() {
    if (!_tweens || !_cockCircle)
        return;
    Engine::SpriteRenderer& circle = *_cockCircle;
    Tween::Tweener fade = _tweens->To([&circle] { return circle.GetColor().a; },
                                      [&circle](float a) {
                                          Engine::Color c = circle.GetColor();
                                          c.a = a;
                                          circle.SetColor(c);
                                      },
                                      0.0f, duration);
    // The fade's callbacks hold a reference to the circle, so the fade is tied to the circle's
    // life as well as to this component's.
    fade.SetLink(circle.LifeToken());
    _sequence.Kill();
    _sequence = _tweens->CreateSequence();
    // Fade and shrink both start at 0 and last one duration; growing back to full size takes a
    // second one, while the circle is invisible. Yoyo then plays the pass backwards, which is what
    // brings the alpha back up.
    _sequence.Append(fade)
        .Insert(0, Tween::Scale(*_tweens, circle.transform(), 0.8f, duration))
        .Append(Tween::Scale(*_tweens, circle.transform(), 1.0f, duration))
        .SetLoops(Tween::Endless, Tween::LoopType::Yoyo)
        .SetLink(LifeToken());
}

void Tutorial::OnSelect() {
    CockroachButton* pad = _right.Get();
    if (!pad || !_cockCircle)
        return;
    Engine::Vector2 p = pad->transform().Position();
    // The pulse changes only scale and alpha, so the circle can be moved without restarting it.
    _cockCircle->transform().SetPosition({p.x, p.y + PadOffset});
}

void Tutorial::OnClicked() {
    if (_saveService)
        _saveService->TutorialFinished(true);
    if (_cockCircle)
        _cockCircle->gameObject().SetActive(false);
    // The loop has no end of its own and would otherwise go on animating the hidden circle.
    _sequence.Kill();
}

ROACH_REGISTER_COMPONENT(Tutorial, [](Tutorial& t, Engine::FieldReader& r) {
    r.ComponentRef("cockCircle", t._cockCircle);
});

} // namespace Gameplay::Game::View
