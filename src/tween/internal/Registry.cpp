#include "tween/internal/Registry.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Tween::Internal {

Registry::~Registry() {
    // Nodes go without any callback: the owner of the manager is shutting down.
    for (Slot& slot : _slots) {
        slot.live = false;
        slot.node.reset();
    }
}

Registry::Registry() {
    // Nodes are kept and reused: once this many tweens have lived at once, making one in
    // play needs no heap call. The first ones are made now, while the game starts.
    Reserve(InitialNodes);
}

void Registry::Reserve(std::size_t nodes) {
    if (nodes <= _slots.size())
        return;
    _slots.reserve(nodes);
    _freeSlots.reserve(nodes);
    // Room for every node to be live (or ending) at once.
    _roots.reserve(nodes);
    _pending.reserve(nodes);
    _dying.reserve(nodes);
    _dyingScratch.reserve(nodes);
    // Made in reverse so that the first ones are handed out first.
    const auto first = static_cast<std::uint32_t>(_slots.size());
    const auto last = static_cast<std::uint32_t>(nodes);
    for (std::uint32_t index = first; index < last; ++index) {
        Slot& slot = _slots.emplace_back();
        slot.node = std::make_unique<Node>();
        slot.node->slot = index;
        // A sequence of a few steps, or a tween: no growth when one is built.
        slot.node->elements.reserve(ElementsPerNode);
        slot.node->events.reserve(2 * ElementsPerNode);
    }
    for (std::uint32_t index = last; index-- > first;)
        _freeSlots.push_back(index);
}

Node& Registry::Create(bool sequence) {
    if (_freeSlots.empty())
        Reserve(std::max<std::size_t>(InitialNodes, 2 * _slots.size()));
    const std::uint32_t index = _freeSlots.back();
    _freeSlots.pop_back();
    Slot& slot = _slots[index];
    slot.live = true;
    Node& node = *slot.node;
    node.isSequence = sequence;
    node.ease = sequence ? Ease::Linear : DefaultEase;
    (_updating ? _pending : _roots).push_back(&node);
    return node;
}

Node* Registry::Find(std::uint32_t index, std::uint32_t generation) const {
    if (index >= _slots.size())
        return nullptr;
    const Slot& slot = _slots[index];
    return slot.live && slot.generation == generation ? slot.node.get() : nullptr;
}

int Registry::ActiveCount() const {
    int count = 0;
    for (const auto* list : {&_roots, &_pending})
        for (const Node* n : *list)
            if (!n->parent && n->Active())
                ++count;
    return count;
}

void Registry::Update(double scaledDt, double unscaledDt) {
    if (_updating)
        throw std::logic_error("Tween::Manager::Update was called from inside a tween callback");
    auto sane = [](double dt) { return std::isfinite(dt) && dt > 0 ? dt : 0.0; };
    scaledDt = sane(scaledDt);
    unscaledDt = sane(unscaledDt);
    _updating = true;
    // Nodes created meanwhile go to _pending, so _roots keeps its size; nodes put
    // into a sequence meanwhile keep their place here and are skipped.
    for (std::size_t i = 0; i < _roots.size(); ++i) {
        Node& root = *_roots[i];
        if (root.parent || !root.Active()) {
            _compactDue = true;
            continue;
        }
        if (root.paused)
            continue;
        Advance(root, root.timeMode == TimeMode::Unscaled ? unscaledDt : scaledDt);
        if (!root.Active())
            _compactDue = true;
    }
    _updating = false;
    // The lists change only when something ended, was nested or was made meanwhile.
    if (_compactDue || !_pending.empty())
        Compact();
}

bool Registry::Start(Node& root) {
    if (root.life != Life::Waiting)
        return root.life == Life::Running;
    // An endless loop shorter than this would run millions of passes a frame (a content
    // duration of 1e-45 s hung the game): it is as good as one of no length.
    constexpr double MinEndlessSeconds = 1e-4;
    if (root.IsEndless() && root.duration < MinEndlessSeconds) {
        Engine::Log::Error(root.isSequence
                               ? "Tween: an endless sequence with nothing in it that takes time was killed"
                               : "Tween: an endless tween of zero duration was killed");
        root.life = Life::Killed;
        return false;
    }
    root.life = Life::Running;
    // An eased root moves through its events at an eased pace: it is not cut.
    if (root.isSequence && root.ease == Ease::Linear) {
        CollectEvents(root, 0, root.events);
        std::sort(root.events.begin(), root.events.end());
        root.events.erase(std::unique(root.events.begin(), root.events.end()), root.events.end());
    }
    return true;
}

void Registry::Advance(Node& root, double dt) {
    if (!Start(root))
        return;
    const double total = root.Span();
    const double t0 = root.elapsed;
    const double t1 = std::min(t0 + dt, total);
    if (root.begun && t1 <= t0)
        return; // no time passed (paused game): nothing can happen
    if (t1 >= total)
        root.shownBy = nullptr; // its last frame leaves it at its end, shown or not
    const bool inc = !root.begun;
    root.begun = true;
    root.busy = true;
    if (inc || !MoveWithinPass(root, t0, t1))
        SeekTotal(root, root, t0, t1, true, inc);
    root.busy = false;
    root.elapsed = t1;
    if (root.life != Life::Running)
        return;
    if (root.completeRequested) {
        FastForward(root);
        return;
    }
    if (t1 >= total) {
        Complete(root);
        return;
    }
    if (root.IsEndless()) {
        // Keep an endless clock small; whole back-and-forth pairs change nothing.
        const double period = 2 * root.duration;
        const double c = root.elapsed - root.delay;
        if (c >= 2 * period)
            root.elapsed -= (std::floor(c / period) - 1) * period;
    }
}

namespace {

/// The pass of a root's loops that its own time `c` (from 0, before its end) falls in.
struct LoopPass {
    std::int64_t k, last;
    double start, end;
};

LoopPass PassAt(const Node& root, double c) {
    const double d = root.duration;
    const std::int64_t last = root.loops < 0 ? INT64_MAX : root.loops - 1;
    const std::int64_t k = std::clamp<std::int64_t>(static_cast<std::int64_t>(std::floor(c / d)), 0, last);
    return {k, last, static_cast<double>(k) * d, static_cast<double>(k + 1) * d};
}

} // namespace

// Most frames of a tween running on its own move it within one pass of its loops, or
// just over into the next: no event, only its value to set. The same as SeekTotal then,
// without its general walk (which also sets the value at the turn, only to set it again
// at once); false when the move is not of that kind (nothing is done then).
bool Registry::MoveWithinPass(Node& root, double t0, double t1) {
    const double d = root.duration;
    if (root.isSequence)
        return MoveSequenceBetweenEvents(root, t0, t1);
    if (!(d > 0))
        return false;
    // Hidden with its start value read, nothing of this frame would show. (The object is
    // looked at only while the link says it exists.)
    if (root.captured && root.shownBy && (!LinkAlive(root, root) || Hidden(root)))
        return true;
    const double c0 = t0 - root.delay;
    const double c1 = t1 - root.delay;
    if (c0 < 0)
        return false; // in its delay, or leaving it
    if (root.loops >= 0 && c0 >= root.loops * d)
        return false;
    const LoopPass at = PassAt(root, c0);
    const std::int64_t k = at.k, lastPass = at.last;
    double ps = at.start;
    double pe = at.end;
    double from = c0;
    std::int64_t pass = k;
    if (!(c1 < pe)) {
        // Over the turn into the next pass, and not to its end: SeekTotal goes on from the
        // turn there.
        if (k == lastPass)
            return false;
        pass = k + 1;
        from = pe;
        ps = static_cast<double>(pass) * d;
        pe = static_cast<double>(pass + 1) * d;
        if (!(c1 < pe))
            return false;
    }
    if (!LinkAlive(root, root))
        return true;
    const double a = std::clamp(from, ps, pe);
    const double b = std::max(a, c1);
    const bool forwardPass = root.loopType == LoopType::Restart || pass % 2 == 0;
    Write(root, root, forwardPass ? b - ps : pe - b, forwardPass);
    return true;
}

// An endless ring or pulse spends nearly every frame between two of its events, inside
// one pass: no callback is due, nothing nested starts or ends, and the general walk (over
// passes, then the root's event steps, then its sweep) comes down to one sweep moving each
// nested node from `from` to `to`. That sweep, done here without the walk; false when the
// move is not of that kind (nothing is done then).
bool Registry::MoveSequenceBetweenEvents(Node& root, double t0, double t1) {
    const double d = root.duration;
    if (root.ease != Ease::Linear || !(d > 0) || root.events.empty())
        return false;
    const double c0 = t0 - root.delay;
    const double c1 = t1 - root.delay;
    if (c0 < 0)
        return false;
    if (root.loops >= 0 && c0 >= root.loops * d)
        return false;
    const LoopPass at = PassAt(root, c0);
    const std::int64_t k = at.k;
    const double ps = at.start;
    const double pe = at.end;
    if (!(c1 < pe) || c0 < ps)
        return false;
    const bool forward = root.loopType == LoopType::Restart || k % 2 == 0;
    // The pass's own positions, as the walk computes them.
    const double a = std::clamp(c0, ps, pe);
    const double b = std::max(a, std::min(c1, pe));
    const double from = forward ? a - ps : pe - a;
    const double to = forward ? b - ps : pe - b;
    const auto& ev = root.events;
    if (forward) {
        if (auto it = std::upper_bound(ev.begin(), ev.end(), from); it != ev.end() && *it <= to)
            return false; // something happens in (from, to]
    } else if (auto it = std::lower_bound(ev.begin(), ev.end(), from); it != ev.begin() && *(it - 1) >= to) {
        return false; // something happens in [to, from)
    }
    if (!LinkAlive(root, root))
        return true;
    const std::uint64_t sweep = ++_sweeps;
    auto& els = root.elements;
    if (forward) {
        for (const Element& e : els) {
            if (e.start > to)
                break;
            if (e.child)
                SeekChild(e, root, sweep, true, from, to, true, false);
            if (Stopped(root))
                return true;
        }
    } else {
        for (std::size_t j = els.size(); j-- > 0;) {
            if (els[j].child)
                SeekChild(els[j], root, sweep, true, from, to, false, false);
            if (Stopped(root))
                return true;
        }
    }
    return true;
}

void Registry::FastForward(Node& root) {
    root.completeRequested = false;
    root.shownBy = nullptr; // completed, it is left at its end, shown or not
    if (!Start(root))
        return;
    double target = root.Span();
    if (root.IsEndless()) {
        // An endless one completes at the end of the loop it is in.
        const double d = root.duration;
        const double c = root.elapsed - root.delay;
        const double k = c <= 0 ? 0 : std::floor(c / d);
        target = root.delay + (k + 1) * d;
    }
    const bool inc = !root.begun;
    root.begun = true;
    root.busy = true;
    SeekTotal(root, root, root.elapsed, std::max(target, root.elapsed), true, inc);
    root.busy = false;
    root.elapsed = std::max(target, root.elapsed);
    if (root.life != Life::Running)
        return;
    Complete(root);
}

void Registry::Complete(Node& root) {
    root.life = Life::Completed;
    _compactDue = true;
    Invoke(root, root.onComplete);
}

void Registry::Kill(Node& root, bool complete) {
    if (!root.Active())
        return;
    _compactDue = true;
    if (!complete) {
        root.life = Life::Killed;
        return;
    }
    if (root.busy) {
        root.completeRequested = true; // finished when its running callbacks return
        return;
    }
    FastForward(root);
}

void Registry::Attach(Node& sequence, Node& child, double at) {
    if (&sequence == &child)
        throw std::invalid_argument("Tween::Sequence: a sequence cannot contain itself");
    if (child.parent)
        throw std::logic_error("Tween::Sequence: that tween is already part of a sequence");
    if (child.life != Life::Waiting)
        throw std::logic_error(child.Active()
                                   ? "Tween::Sequence: only a tween that has not started can be added"
                                   : "Tween::Sequence: that tween has already ended");
    if (child.IsEndless())
        throw std::invalid_argument(
            "Tween::Sequence: an endless tween or sequence cannot be nested (it would never "
            "end); loop the outer sequence instead");
    child.parent = &sequence;
    child.paused = false;
    Element e;
    e.start = at;
    e.child = &child;
    auto pos = std::upper_bound(sequence.elements.begin(), sequence.elements.end(), at,
                                [](double t, const Element& el) { return t < el.start; });
    sequence.elements.insert(pos, std::move(e));
    sequence.duration = std::max(sequence.duration, at + child.Span());
}

void Registry::Compact() {
    _compactDue = false;
    // Nested nodes leave the lists first: freeing a root frees its children, which
    // may come later in the same list.
    auto dropNested = [](std::vector<Node*>& list) {
        list.erase(
            std::remove_if(list.begin(), list.end(), [](const Node* n) { return n->parent != nullptr; }),
            list.end());
    };
    dropNested(_roots);
    dropNested(_pending);
    std::size_t kept = 0;
    for (Node* n : _roots) {
        if (n->Active())
            _roots[kept++] = n;
        else
            _dying.push_back(n);
    }
    _roots.resize(kept);
    for (Node* n : _pending)
        (n->Active() ? _roots : _dying).push_back(n);
    _pending.clear();
    // Freed only once the lists are consistent: destroying a callback destroys what it
    // captured, which may reach back into the manager.
    std::vector<Node*> dying;
    dying.swap(_dying);
    _dying.swap(_dyingScratch); // an empty list with room, for what ends meanwhile
    for (Node* n : dying)
        Free(*n);
    dying.clear();
    _dyingScratch.swap(dying); // its room serves the next frame
}

void Registry::Free(Node& node) {
    for (Element& e : node.elements)
        if (e.child)
            Free(*e.child);
    const std::uint32_t index = node.slot;
    Slot& slot = _slots[index];
    slot.live = false; // handles find nothing from here on
    ++slot.generation;
    // Back to a fresh node's state, its lists keeping their room. What the callbacks and
    // the target captured goes now, and may reach back into the registry: the slot is
    // offered again only once that is over.
    node.DropTarget();
    node.onComplete = nullptr;
    node.link.reset();
    node.elements.clear();
    node.events.clear();
    node.isSequence = false;
    node.parent = nullptr;
    node.life = Life::Waiting;
    node.paused = false;
    node.delay = 0;
    node.loops = 1;
    node.loopType = LoopType::Restart;
    node.ease = DefaultEase;
    node.timeMode = TimeMode::Scaled;
    node.linked = false;
    node.duration = 0;
    node.captured = false;
    node.shownBy = nullptr;
    node.elapsed = 0;
    node.begun = false;
    node.busy = false;
    node.completeRequested = false;
    node.sweep = 0;
    _freeSlots.push_back(index);
}

} // namespace Tween::Internal
