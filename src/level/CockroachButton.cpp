/*
 * Counts the bodies on a pad's trigger and shows it pressed until the last one leaves. Arrivals
 * raise Clicked and play a sound; departures do neither. Disable sets a flag that makes both
 * trigger handlers return at once.
 */
#include "level/CockroachButton.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "services/SoundService.h"

namespace Gameplay::Game::View {

void CockroachButton::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &CockroachButton::Construct);
}

void CockroachButton::Construct(Common::SoundService* soundService) {
    _soundService = soundService;
}

void CockroachButton::Disable() {
    gameObject().SetActive(false);
    _disabled = true;
}

void CockroachButton::ShowPressed(bool pressed) {
    if (_clickedState)
        _clickedState->SetActive(pressed);
    if (_normalState)
        _normalState->SetActive(!pressed);
}

void CockroachButton::OnTriggerEnter2D(Engine::Collider2D&) {
    if (_disabled)
        return;
    // Subscribers run before the state changes: on the first arrival they still read IsClicked as
    // false and CockroachCount as 0.
    if (Clicked.HasSubscribers())
        Clicked.Invoke();
    _isClicked = true;
    ++_cockroachCount;
    ShowPressed(true);
    if (_soundService)
        _soundService->Play(Common::SoundEffect::CockroachPressButton, 0.65f, false);
}

void CockroachButton::OnTriggerExit2D(Engine::Collider2D&) {
    if (_disabled)
        return;
    // An end without a begin (a body that was already there when the pad appeared) must
    // not leave the pad owing a departure.
    if (_cockroachCount == 0)
        return;
    // With two bodies on the pad, the first to leave takes the count from 2 to 1 and the pad stays
    // pressed.
    if (--_cockroachCount == 0) {
        _isClicked = false;
        ShowPressed(false);
    }
}

ROACH_REGISTER_COMPONENT(CockroachButton, [](CockroachButton& b, Engine::FieldReader& r) {
    r.ObjectRef("normalState", b._normalState);
    r.ObjectRef("clickedState", b._clickedState);
});

} // namespace Gameplay::Game::View
