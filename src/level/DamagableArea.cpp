/*
 * Runs a countdown that each trigger contact sets back to the full duration and the first exit
 * destroys, after which further contacts change nothing. Awake makes the timer, Update ticks it,
 * and a null timer marks the area as spent.
 */
#include "level/DamagableArea.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "level/LevelContent.h"

namespace Gameplay::Game::View {

void DamagableArea::Awake() {
    _timer = std::make_unique<Common::Timer>(0.0f);
    _timerEnd = _timer->OnTimerEnd.Add([this] { HandleTimerEnd(); });
}

void DamagableArea::OnTriggerEnter2D(Engine::Collider2D&) {
    if (_timer)
        _timer->RemainingSeconds = duration;
}

void DamagableArea::OnTriggerExit2D(Engine::Collider2D&) {
    if (!_timer)
        return;
    _timer->RemainingSeconds = 0;
    _timer->OnTimerEnd.Remove(_timerEnd);
    _timer.reset();
}

void DamagableArea::Update() {
    if (_timer)
        _timer->Tick(Engine::Time::DeltaTime());
}

void DamagableArea::OnDestroy() {
    // After an exit the timer and its handler are already gone.
    if (_timer)
        _timer->OnTimerEnd.Remove(_timerEnd);
}

ROACH_REGISTER_COMPONENT(DamagableArea, [](DamagableArea& a, Engine::FieldReader& r) {
    LevelContent::ReadOrSwitchOff(a, [&] { a.duration = r.Float("duration", a.duration); });
});

} // namespace Gameplay::Game::View
