/*
 * Runs a countdown and raises its end event over handler lists that are copied on change: Add and
 * Remove swap in a new list, while a Raise in progress walks the one it holds. A handler removed
 * during a raise can therefore still be called in it.
 */
#include "services/Timer.h"

namespace Gameplay::Common {

Timer::Event::Id Timer::Event::Add(Handler handler) {
    auto list = _handlers ? std::make_shared<List>(*_handlers) : std::make_shared<List>();
    Id id = _next++;
    list->emplace_back(id, std::move(handler));
    _handlers = std::move(list);
    return id;
}

void Timer::Event::Remove(Id id) {
    if (!_handlers)
        return;
    auto list = std::make_shared<List>(*_handlers);
    std::erase_if(*list, [id](const auto& entry) { return entry.first == id; });
    _handlers = std::move(list);
}

void Timer::Event::Raise() const {
    std::shared_ptr<const List> handlers = _handlers; // survives changes, and the timer, during the calls
    if (!handlers)
        return;
    for (const auto& [id, handler] : *handlers)
        handler();
}

void Timer::Tick(float deltaTime) {
    // Strictly below 0: a timer resting at 0 goes on and raises again.
    if (RemainingSeconds < 0)
        return;
    RemainingSeconds -= deltaTime;
    CheckForTimerEnd();
}

void Timer::CheckForTimerEnd() {
    if (RemainingSeconds > 0)
        return;
    // Reset before raising: a leftover such as -0.01 would switch the timer off, and resetting
    // afterwards would overwrite a handler's new duration.
    RemainingSeconds = 0;
    // Must stay the last step, since a handler may destroy this timer.
    OnTimerEnd.Raise();
}

} // namespace Gameplay::Common
