#pragma once

#include "ecs/EntityView.h"
#include "ecs/TriggerOnEvent.h"
#include "ecs/internal/EntityList.h"

#include <span>
#include <string>
#include <vector>

namespace Ecs {

class ContextBase;
class Entity;
class GroupBase;

/// Gathers the entities on which one of its triggers fired, each once, until cleared. A
/// collected entity is held by the collector (so not reused) until cleared, even if it has been
/// destroyed meanwhile. Recording an entity costs a flag and an append: nothing scales with the
/// number of entities that did not change, and the entity itself is not written. The hold is
/// the flag: the context asks the collectors before it reuses an entity nobody else holds
/// (Entity::retainCount and IsRetainedBy count and name them too).
///
/// Made by a context (IContext::CreateCollector); active from the start.
class Collector {
public:
    Collector(ContextBase& context, std::span<const TriggerOnEvent> triggers);
    ~Collector();
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;

    /// Subscribes to the trigger groups again (after Deactivate or RemoveAllEventHandlers).
    void Activate();
    /// Unsubscribes and clears.
    void Deactivate();
    void ClearCollectedEntities();

    bool isActive() const { return _active; }
    int count() const { return static_cast<int>(_entities.size()); }
    /// In collection order. Invalidated by the next collection or clear.
    std::span<Entity* const> collectedEntities() const { return _entities; }
    template <class TEntity> EntityView<TEntity> CollectedEntities() const {
        return EntityView<TEntity>(std::span<Entity* const>(_entities));
    }
    /// "Collector(Group(AllOf(Speed)))"
    std::string ToString() const;

    /// For a reactive system taking the collected entities over, in a run (below): Unmark(i)
    /// lets entity i be collected again (appended, retained anew) while it stays in the list,
    /// still held, and gives its row; DropFirst(count) then drops the first `count` entries,
    /// which the system has taken over or let go, keeping those collected since.
    struct Unmarked {
        Entity* entity;
        std::size_t row;
    };
    Unmarked Unmark(std::size_t i) {
        Entity* e = _entities[i];
        const std::size_t row = RowOf(e);
        // The entities of the list are distinct, so a run meets each of them here first:
        // whatever run the word names is an earlier one, and the whole word is cleared.
        _holds[row] = 0;
        return {e, row};
    }
    inline void DropFirst(std::size_t count);

    /// Records the entity unless already recorded.
    [[gnu::always_inline]] inline void Collect(Entity& entity);

    /// The reactive system this collector hands its entities over to.
    void SetTaker(const void* taker) { _taker = taker; }
    /// A run of that system: between BeginRun() and EndRun(), Take(row, mark) hands an
    /// unmarked entity over (the system holds it until EndRun; `mark` is BeginRun()'s) and
    /// LetGo(e) ends the collector's hold of one instead. Neither touches the entity: holds are
    /// kept here, by row (see Collect).
    /// The run's number is taken by nobody before it, and EndRun moves on to the next, so a
    /// mark of the current run is a hold only while the run lasts.
    std::uint32_t BeginRun() const { return _run << 1; }
    void Take(std::size_t row, std::uint32_t mark) { _holds[row] |= mark; }
    inline void LetGo(Entity& entity);
    /// LetGo() of entity i of the list, already unmarked.
    [[gnu::noinline]] void LetGoAt(std::size_t i);
    inline void EndRun();

private:
    friend class ContextBase;
    friend class Entity;

    void GrowRows(std::size_t rows) {
        if (_holds.size() < rows) {
            _holds.resize(rows, 0);
            _entities.reserve(rows); // each entity once, but for those collected again in a run
        }
    }
    void KeepAfter(std::size_t count);
    void StartRunsAgain();
    /// Collect() once the flag is set.
    [[gnu::always_inline]] inline void Append(Entity& entity);
    /// Whether the entity is collected (and so held) now.
    bool Holds(const Entity& entity) const { return (_holds[RowOf(&entity)] & Collected) != 0; }
    /// Whether the taker holds the entity now, in a run.
    bool TakerHolds(const Entity& entity) const { return _holds[RowOf(&entity)] >> 1 == _run; }
    static inline std::size_t RowOf(const Entity* entity);
    void Detach(); // the context is going away

    struct Trigger {
        GroupBase* group;
        GroupEvent groupEvent;
    };

    ContextBase* _context;
    std::vector<Trigger> _triggers;
    EntityList _entities;
    // By entity row (the context grows it): whether collected (bit 0), and above it the run in
    // which the taker took the entity. One word serves both, so a replacement and a run each
    // touch one array; words rather than bytes, so writing them leaves the compiler sure that
    // no pointer changed.
    static constexpr std::uint32_t Collected = 1;
    static constexpr std::uint32_t RunLimit = std::uint32_t{1} << 31;
    std::vector<std::uint32_t> _holds;
    std::uint32_t _run = 1; // below RunLimit, never 0
    bool _active = false;
    const void* _taker = nullptr;
};

} // namespace Ecs

// Brings in Entity and the inline change routing.
#include "ecs/Entity.h"
