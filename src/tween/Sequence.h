#pragma once

#include "tween/Handle.h"

#include <functional>

namespace Tween {

/// A handle to a timeline of tweens, nested sequences, intervals and callbacks.
/// Build it right after creating it: it starts on the manager's next Update, and
/// from then on adding to it throws std::logic_error.
///
/// Times are seconds from the start of one loop. Append places after everything so
/// far (inserts included); Insert places at a time without moving the end, unless it
/// reaches past it. Callbacks fire once each time the play position passes them, in
/// time order (insertion order at equal times), also when one frame passes several.
/// In a back-and-forth loop they fire going back too; one exactly at a turn fires
/// once for the two loops meeting there. Its default ease is Linear.
class Sequence final : public Configurable<Sequence> {
public:
    Sequence() = default;

    /// `child` must be a tween or sequence of the same manager that has not started,
    /// is not endless and is not part of another sequence; it is then played by this one.
    Sequence& Append(const Handle& child);
    Sequence& Insert(float atSeconds, const Handle& child);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> callback);
    Sequence& InsertCallback(float atSeconds, std::function<void()> callback);

    /// Seconds of one loop (without delay) as built so far; 0 on an inert handle.
    float Duration() const;

private:
    friend class Manager;
    Sequence(std::weak_ptr<Internal::Registry> registry, Internal::Node& node)
        : Configurable(std::move(registry), node) {}
    Internal::Node& ForBuilding(const char* what) const;
    Sequence& InsertAt(double at, const Handle& child, const char* what);
    void AddCallback(double at, std::function<void()> callback, const char* what);
};

} // namespace Tween
