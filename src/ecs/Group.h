#pragma once

#include "ecs/EntityView.h"
#include "ecs/Event.h"
#include "ecs/Matcher.h"
#include "ecs/TriggerOnEvent.h"

#include <span>
#include <string>
#include <vector>

namespace Ecs {

class Collector;
class ContextBase;
class Entity;
class IComponent;

/// The entities of a context that match one matcher, kept up to date as components change.
/// Entities sit in one dense array (iteration is a walk over it); the order is not stable.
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
        OnEntityAdded.ShareCountWith(&_handlerCount);
        OnEntityRemoved.ShareCountWith(&_handlerCount);
        OnEntityUpdated.ShareCountWith(&_handlerCount);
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
    void Dispatch(Change change, Entity& entity, int index, IComponent* component);
    [[gnu::always_inline]] inline void UpdateEntity(Entity& entity, int index, IComponent* previous,
                                                    IComponent* replacement);
    void UpdateEntityWithHandlers(Entity& entity, int index, IComponent* previous, IComponent* replacement);
    bool HoldsSlot(int slot) const {
        const auto i = static_cast<std::size_t>(slot);
        return i < _positions.size() && _positions[i] >= 0;
    }
    void AddCollector(Collector* collector, GroupEvent groupEvent);
    void RemoveCollector(Collector* collector);

    struct CollectorLink {
        Collector* collector;
        GroupEvent groupEvent;
    };

    ContextBase* _context;
    Matcher _matcher;
    std::vector<Entity*> _entities;
    std::vector<int> _positions; // by entity slot: index into _entities, or -1
    std::vector<CollectorLink> _collectors;
    int _handlerCount = 0; // of the three events together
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
