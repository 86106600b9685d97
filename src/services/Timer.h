#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Gameplay::Common {

/// A countdown its owner ticks once per frame with the scaled frame time
/// (Engine::Time::DeltaTime()), so it stands still while the game is paused.
///
/// Once it has run out it stays at 0 and raises OnTimerEnd on every further
/// tick until the owner writes a positive RemainingSeconds; a negative value
/// switches it off (ticks are ignored).
class Timer {
public:
    /// A multicast event without arguments. Raising calls the handlers that
    /// were subscribed when it started; a handler may add or remove handlers
    /// (itself included) and may destroy the timer.
    class Event {
    public:
        using Handler = std::function<void()>;
        using Id = std::uint64_t;

        Id Add(Handler handler);
        void Remove(Id id);
        bool Empty() const { return !_handlers || _handlers->empty(); }

    private:
        friend class Timer;
        void Raise() const;

        using List = std::vector<std::pair<Id, Handler>>;
        // Replaced, never changed in place: a raise in progress keeps its copy.
        std::shared_ptr<const List> _handlers;
        Id _next = 1;
    };

    explicit Timer(float duration) : RemainingSeconds(duration) {}
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    /// Seconds left; 0 once run out. Anyone may write it to re-arm the timer.
    float RemainingSeconds;
    Event OnTimerEnd;

    /// Advances the countdown by deltaTime seconds.
    void Tick(float deltaTime);

private:
    void CheckForTimerEnd();
};

} // namespace Gameplay::Common
