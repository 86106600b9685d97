/*
 * Slides a band across the canvas, driven by the length of the crossing and the time elapsed. Show
 * sets both, Update advances the time, and Place turns their ratio into a position. A length of
 * zero means that no sweep is running.
 */
#include "scenes/SwarmCover.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Gameplay::Common {

namespace {

void ReadFields(SwarmCover& c, Engine::FieldReader& r) {
    r.ComponentRef("band", c._band);
}

} // namespace

void SwarmCover::Awake() {
    Reset();
}

void SwarmCover::Reset() {
    _seconds = 0;
    _elapsed = 0;
    if (_band)
        _band->gameObject().SetActive(false);
    Place();
}

void SwarmCover::Show(float seconds) {
    // The floor keeps a zero or negative request from reading as hidden, so the sweep still ends
    // through Reset.
    _seconds = std::max(seconds, 0.01f);
    _elapsed = 0;
    if (_band)
        _band->gameObject().SetActive(true);
    Place();
}

float SwarmCover::Progress() const {
    return _seconds > 0 ? std::clamp(_elapsed / _seconds, 0.0f, 1.0f) : 0.0f;
}

void SwarmCover::Update() {
    if (_seconds <= 0)
        return;
    _elapsed += Engine::Time::UnscaledDeltaTime();
    if (_elapsed >= _seconds) {
        Reset();
        return;
    }
    Place();
}

void SwarmCover::Place() {
    if (!_band)
        return;
    // The band's left edge travels from one band width left of the screen to the
    // screen's right edge.
    float width = _band->SizeDelta().x;
    // For a band 3000 wide and a reference width of 1000, progress 0 gives -3000, 0.5 gives -1000
    // and 1 gives 1000.
    float left = -width + (width + Engine::Canvas::ReferenceWidth) * Progress();
    _band->SetAnchoredPosition({left, _band->AnchoredPosition().y});
}

ROACH_REGISTER_COMPONENT(SwarmCover, ReadFields);

} // namespace Gameplay::Common
