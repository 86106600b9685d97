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
/// collected entity is retained by the collector (so not reused) until cleared, even if it has
/// been destroyed meanwhile. Recording an entity costs one array write and one retain:
/// nothing scales with the number of entities that did not change.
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

    /// The system that takes the collected entities over, and how to ask it whether it holds
    /// one: both hold entities without being listed as their owners (Entity::IsRetainedBy).
    using HoldsFunction = bool (*)(const void* taker, const Entity& entity);
    void SetTaker(const void* taker, HoldsFunction holds) {
        _taker = taker;
        _takerHolds = holds;
    }

private:
    friend class ContextBase;
    friend class Entity;

    void GrowRows(std::size_t rows) {
        if (_collected.size() < rows)
            _collected.resize(rows, 0);
    }
    void KeepAfter(std::size_t count);
    /// Whether the entity is collected (and so held) now.
    bool Holds(const Entity& entity) const;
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
    bool _active = false;
    const void* _taker = nullptr;
    HoldsFunction _takerHolds = nullptr;
};

} // namespace Ecs

// Brings in Entity and the inline change routing.
#include "ecs/Entity.h"
