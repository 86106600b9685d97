#pragma once

#include "tween/Sequence.h"
#include "tween/Tweener.h"
#include "tween/internal/Node.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace Tween {

/// Owns every live tween and sequence and advances them once per frame. One lives for
/// the whole run (sequences such as the loading swarm's outlive scenes); tweens of
/// scene objects carry their object's liveness token and end quietly with it.
///
/// Main thread only. Callbacks may create, kill, pause or complete any tween, their
/// own included; tweens created inside a callback start on the next Update. No heap
/// allocation per frame for running tweens: storage is reused.
class Manager {
public:
    Manager();
    ~Manager(); ///< drops every tween without running callbacks; handles become inert
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;

    /// Advances every tween by the frame's scaled or unscaled seconds (each tween uses
    /// one, see SetUpdate). The frame loop calls it once per frame, after the routines
    /// and before LateUpdate; tweens created earlier in the frame advance in it.
    /// Negative or non-finite times count as 0. Throws std::logic_error when called
    /// from inside a tween callback (which logs it and kills that callback's tween).
    void Update(float scaledDt, float unscaledDt);

    Sequence CreateSequence();

    /// A tween of any value with `Interpolate<T>` (float, Engine::Vector2, Engine::Color,
    /// ...) from what `getter` returns when it starts to `endValue` over `seconds`.
    /// `setter` receives each blended value. Throws std::invalid_argument for a negative
    /// or non-finite duration.
    template <class Get, class Set>
    Tweener To(Get getter, Set setter, std::decay_t<std::invoke_result_t<Get&>> endValue, float seconds) {
        using T = std::decay_t<std::invoke_result_t<Get&>>;
        static_assert(std::is_invocable_v<Set&, const T&>, "the setter must accept the getter's value type");
        Internal::Node& node = MakeNode(seconds);
        try {
            // In the node's own room when it fits: a kept node makes no heap call.
            node.EmplaceTarget<Internal::TypedTarget<T, Get, Set>>(std::move(getter), std::move(setter),
                                                                   std::move(endValue));
        } catch (...) {
            node.life = Internal::Life::Killed; // never advanced: freed at the next update
            throw;
        }
        return Tweener(_registry, node);
    }

    /// Tweens and sequences not yet completed or killed, nested ones not counted.
    int ActiveCount() const;

private:
    /// A new tween's node, its duration checked and set.
    Internal::Node& MakeNode(float seconds);
    std::shared_ptr<Internal::Registry> _registry;
};

} // namespace Tween
