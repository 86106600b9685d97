#pragma once

#include "tween/Ease.h"
#include "tween/Interpolate.h"
#include "tween/Options.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace Engine {
class GameObject;
}

namespace Tween::Internal {

/// The typed half of a value tween: reads the start value once, then writes blends.
class ValueTarget {
public:
    virtual ~ValueTarget() = default;
    virtual void Capture() = 0;
    virtual void Apply(float easedFraction) = 0;
};

template <class T, class Get, class Set> class TypedTarget final : public ValueTarget {
public:
    TypedTarget(Get get, Set set, T to) : _get(std::move(get)), _set(std::move(set)), _to(std::move(to)) {}
    void Capture() override { _from = static_cast<T>(_get()); }
    void Apply(float easedFraction) override { _set(Interpolate<T>::Lerp(_from, _to, easedFraction)); }

private:
    Get _get;
    Set _set;
    T _from{};
    T _to;
};

struct Node;

/// One entry of a sequence: a nested tween or sequence, or a callback (child null).
struct Element {
    double start = 0; ///< seconds from the start of the sequence's loop
    Node* child = nullptr;
    std::function<void()> callback;
};

enum class Life : std::uint8_t {
    Waiting,   ///< created, not advanced yet: still being built
    Running,   ///< advanced at least once
    Completed, ///< reached its end (or was killed with completion)
    Killed,
};

inline constexpr double Forever = std::numeric_limits<double>::infinity();

/// A tween or a sequence. Nested nodes follow their root: only a root has a life
/// of its own, is paused, and is driven by the clock.
struct Node {
    std::uint32_t slot = 0;
    bool isSequence = false;
    Node* parent = nullptr;

    Life life = Life::Waiting;
    bool paused = false;

    double delay = 0;
    int loops = 1; ///< -1 endless
    LoopType loopType = LoopType::Restart;
    Ease ease = DefaultEase;
    TimeMode timeMode = TimeMode::Scaled;
    std::function<void()> onComplete;
    std::weak_ptr<const void> link;
    bool linked = false;

    /// One loop: the tween's duration, or the end of the sequence's last element.
    double duration = 0;
    ValueTarget* target = nullptr; ///< tweens only: in `targetStorage` or, when too large, its own
    bool captured = false;
    /// Tweens only: while this object is not active in its hierarchy, values are not
    /// written (it is linked to the object, so it never outlives it).
    const Engine::GameObject* shownBy = nullptr;
    std::vector<Element> elements; ///< sequences only, sorted by start (stable)

    // Clock state of a root.
    double elapsed = 0; ///< seconds since it started, its delay included
    bool begun = false;
    bool busy = false; ///< its callbacks are running: a completing kill must wait
    bool completeRequested = false;

    std::uint64_t sweep = 0; ///< last sweep of its parent that advanced it
    /// A root sequence's event times within one loop (callbacks, starts and ends of
    /// everything nested), sorted: a frame's move is cut at each, so events in
    /// different nested sequences still happen in time order.
    std::vector<double> events;

    /// Most targets (two small functors and two values) fit here, so a kept node makes a
    /// tween without a heap call.
    static constexpr std::size_t TargetStorageBytes = 96;
    alignas(std::max_align_t) unsigned char targetStorage[TargetStorageBytes];
    bool targetInline = false;

    Node() = default;
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;
    ~Node() { DropTarget(); }

    template <class Target, class... Args> void EmplaceTarget(Args&&... args) {
        DropTarget();
        if constexpr (sizeof(Target) <= TargetStorageBytes && alignof(Target) <= alignof(std::max_align_t)) {
            target = new (targetStorage) Target(std::forward<Args>(args)...);
            targetInline = true;
        } else {
            target = new Target(std::forward<Args>(args)...);
            targetInline = false;
        }
    }
    void DropTarget() {
        if (!target)
            return;
        ValueTarget* t = std::exchange(target, nullptr);
        if (targetInline)
            t->~ValueTarget();
        else
            delete t;
    }

    bool Active() const { return life == Life::Waiting || life == Life::Running; }
    bool IsEndless() const { return loops < 0; }
    /// Delay plus every loop; Forever when endless.
    double Span() const { return loops < 0 ? Forever : delay + loops * duration; }
    Node& Root() {
        Node* n = this;
        while (n->parent)
            n = n->parent;
        return *n;
    }
};

} // namespace Tween::Internal
