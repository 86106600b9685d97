#pragma once

#include "ecs/EntityView.h"
#include "ecs/Event.h"
#include "ecs/Matcher.h"
#include "ecs/TriggerOnEvent.h"

#include <span>
#include <cstddef>
#include <string>
#include <typeinfo>
#include <vector>

namespace Ecs {

class Collector;
class ContextBase;
class Entity;
class IComponent;

template <class T> struct AsComponent {
    static const T& Get(IComponent* c) { return static_cast<const T&>(*c); }
};

/// The components at one index of a group's entities, in the order of the group's entity list.
/// Valid as long as that list.
template <class T> using ComponentColumn = CastView<IComponent*, AsComponent<T>>;

/// The entities of a context that match one matcher, kept up to date as components change.
/// Entities sit in one dense array (iteration is a walk over it); the order is not stable.
/// Beside it the group keeps, for each all-of index, the entities' components in the same order
/// (Column()), so a loop over the group's data reads a few arrays front to back instead of
/// visiting each entity.
///
/// A replacement of a component the matcher looks at, on an entity of the group, is reported as
/// OnEntityRemoved, then OnEntityAdded, then OnEntityUpdated, all with the group still holding it.
///
/// The entity list (entitiesBase(), GetEntities(), begin/end) is invalidated when the group gains
/// or loses an entity: a loop that adds or removes matched components, or destroys entities,
/// copies the list first (CopyEntitiesTo(), GetEntities(buffer)).
class GroupBase {
public:
    using ComponentEvent = Event<GroupBase&, Entity*, int, IComponent*>;
    using UpdateEvent = Event<GroupBase&, Entity*, int, IComponent*, IComponent*>;

    GroupBase(ContextBase& context, Matcher matcher) : _context(&context), _matcher(std::move(matcher)) {
        _handlers.changed = &HandlersChanged;
        _handlers.owner = this;
        OnEntityAdded.ShareCountWith(&_handlers);
        OnEntityRemoved.ShareCountWith(&_handlers);
        OnEntityUpdated.ShareCountWith(&_handlers);
        _packed.resize(_matcher.allOfIndices().size());
    }
    virtual ~GroupBase();
    GroupBase(const GroupBase&) = delete;
    GroupBase& operator=(const GroupBase&) = delete;

    const Matcher& matcher() const { return _matcher; }
    int count() const { return static_cast<int>(_entities.size()); }
    inline bool ContainsEntity(const Entity* entity) const;
    std::span<Entity* const> entitiesBase() const { return _entities; }
    /// The only entity, or nullptr when empty; more than one throws GroupSingleEntityException.
    Entity* SingleEntityBase() const;
    void CopyEntitiesTo(std::vector<Entity*>& buffer) const;

    /// The components at `index`, one of the matcher's all-of indices, of the entities in the
    /// order of entitiesBase(); invalidated when that list is. Another index throws
    /// MatcherException; a T other than the index's class throws ComponentTypeException.
    template <class T> ComponentColumn<T> Column(int index) const {
        return ComponentColumn<T>(CheckedColumn(index, typeid(T)));
    }

    ComponentEvent OnEntityAdded;
    ComponentEvent OnEntityRemoved;
    UpdateEvent OnEntityUpdated;

    /// Drops every subscription, collectors included.
    void RemoveAllEventHandlers();
    /// "Group(AllOf(Speed))"
    std::string ToString() const;

private:
    friend class ContextBase;
    friend class Collector;

    enum Change : std::uint8_t { None, Added, Removed };

    Change HandleEntitySilently(Entity& entity);
    /// Position of `index` among the all-of indices (its packed column), or -1.
    int ColumnOf(int index) const;
    /// The packed column of an all-of index, or nullptr; stays put for the group's life.
    std::vector<IComponent*>* PackedColumn(int index) {
        const int column = ColumnOf(index);
        return column < 0 ? nullptr : &_packed[static_cast<std::size_t>(column)];
    }
    std::span<IComponent* const> CheckedColumn(int index, const std::type_info& type) const;
    void Dispatch(Change change, Entity& entity, int index, IComponent* component);
    void UpdateEntityWithHandlers(Entity& entity, int index, IComponent* previous, IComponent* replacement);
    /// For a row of this group's context (the rows always fit: the context grows them).
    bool HoldsSlot(int slot) const { return _positions[static_cast<std::size_t>(slot)] >= 0; }
    /// Room for every row up front, so gaining entities in play takes nothing from the heap.
    void GrowRows(std::size_t rows) {
        if (_positions.size() < rows)
            _positions.resize(rows, -1);
        _entities.reserve(rows);
        for (auto& column : _packed)
            column.reserve(rows);
    }
    void AddCollector(Collector* collector, GroupEvent groupEvent);
    /// The context keeps, per component index, how many of its groups have handlers.
    static void HandlersChanged(void* group, bool any);
    bool HasHandlers() const { return _handlers.count != 0; }
    void RemoveCollector(Collector* collector);

    struct CollectorLink {
        Collector* collector;
        GroupEvent groupEvent;
    };

    ContextBase* _context;
    Matcher _matcher;
    std::vector<Entity*> _entities;
    std::vector<int> _positions;                   // by entity slot: index into _entities, or -1
    std::vector<std::vector<IComponent*>> _packed; // per all-of index, parallel to _entities
    std::vector<CollectorLink> _collectors;
    HandlerTally _handlers; // of the three events together
};

/// A group of a context of TEntity.
template <class TEntity> class Group : public GroupBase {
public:
    using GroupBase::GroupBase;

    EntityView<TEntity> GetEntities() const { return EntityView<TEntity>(entitiesBase()); }
    typename EntityView<TEntity>::Iterator begin() const { return GetEntities().begin(); }
    typename EntityView<TEntity>::Iterator end() const { return GetEntities().end(); }
    TEntity* GetSingleEntity() const { return static_cast<TEntity*>(SingleEntityBase()); }
    /// Clears the buffer, then copies the group's entities into it.
    void GetEntities(std::vector<TEntity*>& buffer) const {
        buffer.clear();
        for (TEntity* e : GetEntities())
            buffer.push_back(e);
    }
};

} // namespace Ecs

// Brings in Entity and the inline change routing.
#include "ecs/Entity.h"
