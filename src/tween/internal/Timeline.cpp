// How a node's position moves: delay, loops, sequences and their callbacks.
//
// A move goes from t0 to t1 in one direction. Events (callbacks, a tween's start)
// lying in the half-open range (t0, t1] happen, and the one exactly at t0 too when
// `inc` is set. Loop turns of a yoyo are shared by the two loops that meet there,
// so an event at the turn happens once; a restart jumps back to the start, so an
// event at the start happens again.

#include "engine/Log.h"
#include "tween/internal/Registry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Tween::Internal {

void Registry::Invoke(Node& root, const std::function<void()>& fn) {
    if (_mute > 0 || !fn)
        return;
    try {
        fn();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        root.life = Life::Killed;
    } catch (...) {
        Engine::Log::Error("Tween: a callback threw a non-standard exception; its tween was killed");
        root.life = Life::Killed;
    }
}

void Registry::SeekTotal(Node& n, Node& root, double t0, double t1, bool forward, bool inc) {
    if (!LinkAlive(n, root))
        return;
    const double d = n.duration;
    const bool restart = n.loopType == LoopType::Restart;
    double c0 = t0 - n.delay;
    double c1 = t1 - n.delay;

    if (forward) {
        if (c1 < 0)
            return; // still in its delay
        if (c0 < 0) {
            c0 = 0;
            inc = true;
        }
    } else {
        if (c0 < 0 || (c0 == 0 && !inc))
            return; // already back at its start
        c1 = std::max(c1, 0.0);
    }
    if (d <= 0) {
        SeekInstant(n, root, forward, inc);
        return;
    }

    // A loop boundary reached exactly belongs to the loop beyond it (unless it is the
    // very end): a restart happens at that instant, not a moment later, so it keeps its
    // place among events elsewhere at the same time.
    const double total = n.loops < 0 ? Forever : n.loops * d;
    const std::int64_t lastPass = n.loops < 0 ? INT64_MAX : n.loops - 1;
    if (forward) {
        const bool wasAtEnd = c0 >= total && !inc;
        c1 = std::min(c1, total);
        c0 = std::min(c0, total);
        std::int64_t k = c0 >= total ? lastPass : static_cast<std::int64_t>(std::floor(c0 / d));
        k = std::clamp<std::int64_t>(k, 0, lastPass);
        bool passInc = inc;
        for (;;) {
            const double ps = static_cast<double>(k) * d;
            const double pe = static_cast<double>(k + 1) * d;
            const double a = std::clamp(c0, ps, pe);
            const double b = std::max(a, std::min(c1, pe));
            const bool forwardPass = restart || k % 2 == 0;
            const double la = forwardPass ? a - ps : pe - a;
            const double lb = forwardPass ? b - ps : pe - b;
            if (&n == &root)
                SeekPassInSteps(n, la, lb, forwardPass, passInc);
            else
                SeekPass(n, root, la, lb, forwardPass, passInc);
            if (Stopped(root))
                return;
            if (c1 < pe || k == lastPass)
                break;
            ++k;
            c0 = pe;
            passInc = restart;
            if (restart)
                Rewind(n, root, true);
            if (Stopped(root))
                return;
        }
        if (n.parent && c1 >= total && !wasAtEnd)
            Invoke(root, n.onComplete);
        return;
    }

    if (c0 > total) {
        c0 = total;
        inc = true;
    }
    // Going back, a boundary belongs to the loop before it (the mirror of the above).
    std::int64_t k = c0 >= total ? lastPass : static_cast<std::int64_t>(std::ceil(c0 / d)) - 1;
    k = std::clamp<std::int64_t>(k, 0, lastPass);
    bool passInc = inc;
    for (;;) {
        const double ps = static_cast<double>(k) * d;
        const double pe = static_cast<double>(k + 1) * d;
        const double a = std::clamp(c0, ps, pe);
        const double b = std::min(a, std::max(c1, ps));
        const bool forwardPass = restart || k % 2 == 0;
        SeekPass(n, root, forwardPass ? a - ps : pe - a, forwardPass ? b - ps : pe - b, !forwardPass,
                 passInc);
        if (Stopped(root))
            return;
        if (c1 > ps || k == 0)
            break;
        --k;
        c0 = ps;
        passInc = restart;
        if (restart)
            Rewind(n, root, false);
        if (Stopped(root))
            return;
    }
}

// A node of no length: all of its loops happen in one instant.
void Registry::SeekInstant(Node& n, Node& root, bool forward, bool inc) {
    if (!inc)
        return; // that instant is already behind it
    const bool restart = n.loopType == LoopType::Restart;
    const int passes = n.loops < 0 ? 1 : (restart ? n.loops : (n.loops % 2 == 0 ? 2 : 1));
    for (int i = 0; i < passes; ++i) {
        const int k = forward ? i : passes - 1 - i;
        const bool forwardPass = restart || k % 2 == 0;
        SeekPass(n, root, 0, 0, forward == forwardPass, i == 0 || restart);
        if (Stopped(root))
            return;
    }
    if (forward && n.parent)
        Invoke(root, n.onComplete);
}

// Puts a loop's content at its start (or end) without any callback, as a restart
// jump does.
void Registry::Rewind(Node& n, Node& root, bool toStart) {
    ++_mute;
    if (toStart)
        SeekPass(n, root, n.duration, 0, false, true);
    else
        SeekPass(n, root, 0, n.duration, true, true);
    --_mute;
}

// Events of one loop of `seq`, shifted by `offset`. Nested loops are unrolled; inside
// an eased nested sequence only its start and end count (its events move with its ease).
void Registry::CollectEvents(const Node& seq, double offset, std::vector<double>& out) {
    for (const Element& e : seq.elements) {
        if (!e.child) {
            out.push_back(offset + e.start);
            continue;
        }
        const Node& c = *e.child;
        const double start = offset + e.start;
        out.push_back(start + c.delay);
        out.push_back(start + c.Span());
        if (!c.isSequence || c.ease != Ease::Linear || c.duration <= 0)
            continue;
        // The nested loop's own events go at the end of `out` first (no list of their
        // own: a root's list keeps its room, so a sequence starting in play needs no heap
        // call), then one copy per pass replaces them.
        const std::size_t innerAt = out.size();
        CollectEvents(c, 0, out);
        const std::size_t innerCount = out.size() - innerAt;
        for (int k = 0; k < c.loops; ++k) {
            const bool forwardPass = c.loopType == LoopType::Restart || k % 2 == 0;
            const double passStart = start + c.delay + k * c.duration;
            for (std::size_t i = 0; i < innerCount; ++i) {
                const double t = out[innerAt + i];
                out.push_back(passStart + (forwardPass ? t : c.duration - t));
            }
        }
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(innerAt),
                  out.begin() + static_cast<std::ptrdiff_t>(innerAt + innerCount));
    }
}

// A root's loop, cut at its events.
void Registry::SeekPassInSteps(Node& root, double p0, double p1, bool forward, bool inc) {
    const auto& ev = root.events;
    double cur = p0;
    bool curInc = inc;
    if (curInc && !ev.empty()) {
        // What is due at the start happens before anything later in the same frame.
        SeekPass(root, root, p0, p0, forward, true);
        if (Stopped(root))
            return;
        curInc = false;
    }
    if (forward) {
        for (auto it = std::upper_bound(ev.begin(), ev.end(), p0); it != ev.end() && *it < p1; ++it) {
            SeekPass(root, root, cur, *it, true, curInc);
            if (Stopped(root))
                return;
            cur = *it;
            curInc = false;
        }
    } else {
        for (auto it = std::lower_bound(ev.begin(), ev.end(), p0); it != ev.begin() && *(it - 1) > p1; --it) {
            SeekPass(root, root, cur, *(it - 1), false, curInc);
            if (Stopped(root))
                return;
            cur = *(it - 1);
            curInc = false;
        }
    }
    SeekPass(root, root, cur, p1, forward, curInc);
}

void Registry::SeekPass(Node& n, Node& root, double p0, double p1, bool forward, bool inc) {
    if (!n.isSequence) {
        Render(n, root, p1, forward);
        return;
    }
    const double d = n.duration;
    if (n.ease != Ease::Linear && d > 0) {
        // An eased sequence runs its timeline at an eased pace.
        p0 = d * Evaluate(n.ease, static_cast<float>(p0 / d));
        p1 = d * Evaluate(n.ease, static_cast<float>(p1 / d));
        p0 = std::clamp(p0, 0.0, d);
        p1 = std::clamp(p1, 0.0, d);
        if (p0 != p1)
            forward = p1 > p0;
    }
    if (forward)
        SweepForward(n, root, p0, p1, inc);
    else
        SweepBackward(n, root, p0, p1, inc);
}

void Registry::Render(Node& tween, Node& root, double p, bool forward) {
    if (LinkAlive(tween, root))
        Write(tween, root, p, forward);
}

void Registry::Write(Node& tween, Node& root, double p, bool forward) {
    try {
        if (!tween.captured) {
            tween.target->Capture();
            tween.captured = true;
        }
        if (Hidden(tween))
            return; // hidden: nothing to show until it is active again
        const double d = tween.duration;
        const float f = d > 0 ? static_cast<float>(p / d) : (forward ? 1.0f : 0.0f);
        tween.target->Apply(Evaluate(tween.ease, f));
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        root.life = Life::Killed;
    } catch (...) {
        Engine::Log::Error("Tween: a getter or setter threw a non-standard exception; its tween was killed");
        root.life = Life::Killed;
    }
}

// Children are advanced in steps that end at each callback, so a callback sees the
// values of the tweens before it at its own time, and a tween placed after a callback
// at the same time starts only once that callback has run.
void Registry::SweepForward(Node& seq, Node& root, double q0, double q1, bool inc) {
    const std::uint64_t sweep = ++_sweeps;
    auto& els = seq.elements;
    double cur = q0;
    bool firstStep = true;
    std::size_t i = 0;
    for (; i < els.size(); ++i) {
        const Element& e = els[i];
        if (e.start > q1)
            break;
        if (e.child)
            continue;
        if (!(e.start > q0 || (e.start == q0 && inc)))
            continue;
        for (std::size_t j = 0; j < i; ++j) {
            if (!els[j].child)
                continue;
            SeekChild(els[j], root, sweep, firstStep, cur, e.start, true, inc);
            if (Stopped(root))
                return;
        }
        firstStep = false;
        cur = e.start;
        Invoke(root, e.callback);
        if (Stopped(root))
            return;
    }
    for (std::size_t j = 0; j < i; ++j) {
        if (!els[j].child)
            continue;
        SeekChild(els[j], root, sweep, firstStep, cur, q1, true, inc);
        if (Stopped(root))
            return;
    }
}

// The mirror of SweepForward: elements in reverse order, and before a callback the
// children that lie above it or come after it.
void Registry::SweepBackward(Node& seq, Node& root, double q0, double q1, bool inc) {
    const std::uint64_t sweep = ++_sweeps;
    auto& els = seq.elements;
    double cur = q0;
    bool firstStep = true;
    for (std::size_t r = els.size(); r-- > 0;) {
        const Element& e = els[r];
        if (e.child)
            continue;
        if (e.start > q0 || (e.start == q0 && !inc))
            continue;
        if (e.start < q1)
            break;
        for (std::size_t j = els.size(); j-- > 0;) {
            const Element& c = els[j];
            if (!c.child || (j < r && c.start + c.child->Span() <= e.start))
                continue;
            SeekChild(c, root, sweep, firstStep, cur, e.start, false, inc);
            if (Stopped(root))
                return;
        }
        firstStep = false;
        cur = e.start;
        Invoke(root, e.callback);
        if (Stopped(root))
            return;
    }
    for (std::size_t j = els.size(); j-- > 0;) {
        if (!els[j].child)
            continue;
        SeekChild(els[j], root, sweep, firstStep, cur, q1, false, inc);
        if (Stopped(root))
            return;
    }
}

void Registry::SeekChild(const Element& e, Node& root, std::uint64_t sweep, bool firstStep, double from,
                         double to, bool forward, bool inc) {
    Node& c = *e.child;
    // A child not yet moved in this sweep has not had its events at `from` unless
    // this is the sweep's first step (where the caller's `inc` says).
    const bool fresh = c.sweep != sweep;
    c.sweep = sweep;
    const bool incParent = fresh ? (firstStep ? inc : true) : false;
    const double s = e.start;
    const double span = c.Span();
    if (forward) {
        if (to < s)
            return;
        double a = from - s;
        const double b = std::min(to - s, span);
        const bool incChild = a < 0 || (a == 0 && incParent);
        a = std::max(a, 0.0);
        if (a > span || (a == span && !incChild))
            return;
        SeekTotal(c, root, a, b, true, incChild);
    } else {
        if (to > s + span)
            return;
        double a = from - s;
        const double b = std::max(to - s, 0.0);
        const bool incChild = a > span || (a == span && incParent);
        a = std::min(a, span);
        if (a < 0 || (a == 0 && !incChild))
            return;
        SeekTotal(c, root, a, b, false, incChild);
    }
}

} // namespace Tween::Internal
