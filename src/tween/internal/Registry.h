#pragma once

#include "engine/GameObject.h"
#include "tween/internal/Node.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Tween::Internal {

/// Owns every node of one manager and runs their clocks. Handles refer to nodes by
/// slot index and generation, so a handle to a freed node finds nothing.
///
/// Re-entrancy: callbacks may create, kill, pause or complete any node, their own
/// included. Nodes are never freed while a frame's update runs (only marked), nodes
/// created during an update join the next one, and a completing kill of a node whose
/// callbacks are running is finished once they return.
class Registry {
public:
    Registry();
    ~Registry();
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    Node& Create(bool sequence);
    Node* Find(std::uint32_t index, std::uint32_t generation) const;
    std::uint32_t Generation(const Node& node) const { return _slots[node.slot].generation; }

    void Update(double scaledDt, double unscaledDt);
    /// `root` must be a root node.
    void Kill(Node& root, bool complete);
    /// Places `child` (a root that has not started) into `sequence` at `at` seconds.
    void Attach(Node& sequence, Node& child, double at);
    int ActiveCount() const;

private:
    struct Slot {
        std::unique_ptr<Node> node; ///< kept for reuse once its tween has ended
        std::uint32_t generation = 0;
        bool live = false;
    };
    static constexpr std::size_t InitialNodes = 64;
    static constexpr std::size_t ElementsPerNode = 8;

    /// Makes nodes (and room in every list) until there are `nodes`.
    void Reserve(std::size_t nodes);

    bool Start(Node& root);
    void Advance(Node& root, double dt);
    bool MoveWithinPass(Node& root, double t0, double t1);
    bool MoveSequenceBetweenEvents(Node& root, double t0, double t1);
    void FastForward(Node& root);
    void Complete(Node& root);
    void Compact();
    void Free(Node& node);

    // Timeline (Timeline.cpp). Positions are seconds; `inc` says whether an event
    // exactly at the starting position still has to happen.
    void SeekTotal(Node& n, Node& root, double t0, double t1, bool forward, bool inc);
    void SeekInstant(Node& n, Node& root, bool forward, bool inc);
    void SeekPass(Node& n, Node& root, double p0, double p1, bool forward, bool inc);
    void SeekPassInSteps(Node& root, double p0, double p1, bool forward, bool inc);
    static void CollectEvents(const Node& seq, double offset, std::vector<double>& out);
    void Rewind(Node& n, Node& root, bool toStart);
    void Render(Node& tween, Node& root, double p, bool forward);
    /// Render once its link is known to be alive.
    void Write(Node& tween, Node& root, double p, bool forward);
    void SweepForward(Node& seq, Node& root, double q0, double q1, bool inc);
    void SweepBackward(Node& seq, Node& root, double q0, double q1, bool inc);
    void SeekChild(const Element& e, Node& root, std::uint64_t sweep, bool firstStep, double from, double to,
                   bool forward, bool inc);
    bool LinkAlive(Node& n, Node& root) {
        if (n.linked && n.link.expired()) {
            root.life = Life::Killed; // its target is gone: end quietly
            return false;
        }
        return true;
    }
    void Invoke(Node& root, const std::function<void()>& fn);
    static bool Stopped(const Node& root) { return root.life == Life::Killed; }
    /// A root tween shown by an object that is not active now (a nested one always shows);
    /// only for a tween whose link was found alive.
    static bool Hidden(const Node& tween) {
        return tween.shownBy && !tween.parent && !tween.shownBy->ActiveInHierarchy();
    }

    std::vector<Slot> _slots;
    std::vector<std::uint32_t> _freeSlots;
    std::vector<Node*> _roots;   ///< in creation order
    std::vector<Node*> _pending; ///< created during an update
    std::vector<Node*> _dying;   ///< ended roots about to be freed
    std::vector<Node*> _dyingScratch;
    bool _updating = false;
    bool _compactDue = false; ///< a root ended, or was nested, since the last Compact
    int _mute = 0;            ///< >0 while rewinding: no callbacks
    std::uint64_t _sweeps = 0;
};

} // namespace Tween::Internal
