/*
 * Pauses the game while the card is up and ends the card by time or by its button. Awake saves the
 * time scale and sets it to 0. Close or OnDestroy, whichever comes first, puts it back, and
 * _closed keeps that to once.
 */
#include "services/HouseAdvertCard.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"

namespace Gameplay::Game::Services {

namespace {

void ReadFields(HouseAdvertCard& c, Engine::FieldReader& r) {
    r.ComponentRef("closeButton", c._closeButton);
    c._seconds = r.Float("seconds", c._seconds, 0.1f, 600);
}

} // namespace

void HouseAdvertCard::Awake() {
    _foundTimeScale = Engine::Time::TimeScale();
    Engine::Time::SetTimeScale(0);
    if (_closeButton)
        _clickId = _closeButton->OnClick.AddListener([this] { Close(); });
}

void HouseAdvertCard::Update() {
    if (_closed)
        return;
    // Unscaled time, because with the scale at 0 the scaled delta would stay 0 and the card would
    // not close by itself.
    _elapsed += Engine::Time::UnscaledDeltaTime();
    if (_elapsed >= _seconds)
        Close();
}

void HouseAdvertCard::Close() {
    if (_closed)
        return;
    _closed = true;
    Engine::Time::SetTimeScale(_foundTimeScale);
    gameObject().scene().Destroy(gameObject());
}

void HouseAdvertCard::OnDestroy() {
    if (_closeButton && _clickId)
        _closeButton->OnClick.RemoveListener(_clickId);
    // Torn down with the game while up: do not leave the next run paused.
    if (!_closed) {
        _closed = true;
        Engine::Time::SetTimeScale(_foundTimeScale);
    }
}

ROACH_REGISTER_COMPONENT(HouseAdvertCard, ReadFields);

} // namespace Gameplay::Game::Services
