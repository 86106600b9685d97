#pragma once

#include "ecs/EntityView.h"
#include "ecs/TriggerOnEvent.h"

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
        return EntityView<TEntity>(_entities);
    }
    /// "Collector(Group(AllOf(Speed)))"
    std::string ToString() const;

    /// For a reactive system taking the collected entities over: Unmark(i) lets entity i be
    /// collected again (appended, retained anew) while it stays in the list, still held;
    /// DropFirst(count) then drops the first `count` entries, which the system has taken over
    /// or released itself, keeping those collected since.
    Entity* Unmark(std::size_t i) {
        Entity* e = _entities[i];
        _collected[RowOf(e)] = 0;
        return e;
    }
    inline void DropFirst(std::size_t count);

    /// Records the entity unless already recorded.
    [[gnu::always_inline]] inline void Collect(Entity& entity);

    /// The reactive system this collector hands its entities over to.
    void SetTaker(const void* taker) { _taker = taker; }
    /// A run of that system: between BeginRun() and EndRun(), Take(e) hands an unmarked entity
    /// over (the system holds it until EndRun) and LetGo(e) ends the collector's hold of one
    /// instead. Neither touches the entity: holds are kept here, by row (see Collect).
    void BeginRun() { _running = true; }
    void Take(const Entity& entity) { _taken[RowOf(&entity)] = _run; }
    inline void LetGo(Entity& entity);
    inline void EndRun();

private:
    friend class ContextBase;
    friend class Entity;

    void GrowRows(std::size_t rows) {
        if (_collected.size() < rows) {
            _collected.resize(rows, 0);
            _taken.resize(rows, 0);
            _entities.reserve(rows); // each entity once, but for those collected again in a run
        }
    }
    void KeepAfter(std::size_t count);
    void StartRunsAgain();
    /// Collect() once the flag is set.
    [[gnu::always_inline]] inline void Append(Entity& entity);
    /// Whether the entity is collected (and so held) now.
    bool Holds(const Entity& entity) const { return _collected[RowOf(&entity)] != 0; }
    /// Whether the taker holds the entity now, in a run.
    bool TakerHolds(const Entity& entity) const { return _running && _taken[RowOf(&entity)] == _run; }
    static inline std::size_t RowOf(const Entity* entity);
    void Detach(); // the context is going away

    struct Trigger {
        GroupBase* group;
        GroupEvent groupEvent;
    };

    ContextBase* _context;
    std::vector<Trigger> _triggers;
    std::vector<Entity*> _entities;
    std::vector<std::uint8_t> _collected; // by entity row; the context grows it
    std::vector<std::uint32_t> _taken;    // by entity row: the run in which the taker took it
    std::uint32_t _run = 1;
    bool _running = false;
    bool _active = false;
    const void* _taker = nullptr;
};

} // namespace Ecs

// Brings in Entity and the inline change routing.
#include "ecs/Entity.h"
