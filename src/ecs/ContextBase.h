#pragma once

#include "ecs/Event.h"
#include "ecs/IContext.h"
#include "ecs/Matcher.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <new>
#include <span>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace Ecs {

class Collector;
class Entity;
class GroupBase;

/// The untyped heart of a context: entities, their recycling, component pools, the group cache
/// and the routing of component changes to the groups that care. Context<TEntity> puts typed
/// faces on it.
///
/// Change routing goes by component index straight to the interested groups and from them to
/// their collectors: no virtual call, no map lookup and, once pools and lists have grown to
/// their working size, no allocation.
///
/// The context owns its entities, groups and the component objects it made; collectors made on
/// it must not outlive it (a collector still alive when the context dies is cut loose safely).
class ContextBase : public virtual IContext {
public:
    using EntityFactory = std::function<std::unique_ptr<Entity>()>;
    using GroupFactory = std::unique_ptr<GroupBase> (*)(ContextBase& context, const Matcher& matcher);
    /// How to build an entity object in the context's own storage, when no factory is given:
    /// the objects then sit side by side on cache-line boundaries rather than wherever the heap
    /// puts them, so a sweep over many entities reads lines in order.
    struct EntityLayout {
        std::size_t size = 0;
        std::size_t align = 0;
        Entity* (*construct)(void* at) = nullptr;
    };

    /// The most components a context can have (an entity counts them in 16 bits).
    static constexpr int MaxComponents = 0xffff;

    /// `recordOwners`: remember every owner of an entity (a retain twice by one owner, or a release
    /// by a stranger, throws) rather than only counting them.
    ContextBase(int totalComponents, int startCreationIndex, ContextInfo info, bool recordOwners,
                EntityFactory entityFactory, GroupFactory groupFactory, EntityLayout layout);
    ~ContextBase() override;
    ContextBase(const ContextBase&) = delete;
    ContextBase& operator=(const ContextBase&) = delete;

    const ContextInfo& contextInfo() const override { return _info; }
    int totalComponents() const override { return _totalComponents; }
    int count() const override { return static_cast<int>(_entities.size()); }
    int reusableEntitiesCount() const override { return static_cast<int>(_reusable.size()); }
    int retainedEntitiesCount() const override {
        return static_cast<int>(_all.size() - _entities.size() - _reusable.size() - _spare.size());
    }
    bool HasEntity(const Entity* entity) const override;
    void DestroyAllEntities() override;
    void ResetCreationIndex() override { _creationIndex = _startCreationIndex; }
    void Reset() override;
    void RemoveAllEventHandlers() override;
    std::unique_ptr<Collector> CreateCollector(std::initializer_list<TriggerOnEvent> triggers) override;
    std::unique_ptr<Collector> CreateCollector(std::span<const TriggerOnEvent> triggers) override;
    std::unique_ptr<Collector> CreateCollector(const Matcher& matcher) override;

    Entity* CreateEntityBase();
    /// The one group of this matcher (equal matchers share it), made and filled on first request.
    GroupBase& GetGroupBase(const Matcher& matcher);
    /// Live entities, in no particular order. Invalidated by creating or destroying entities:
    /// copy with CopyEntitiesTo() before a loop that does either.
    std::span<Entity* const> entitiesBase() const { return _entities; }
    /// Clears the buffer, then copies the live entities into it.
    void CopyEntitiesTo(std::vector<Entity*>& buffer) const;
    int groupCount() const { return static_cast<int>(_groupList.size()); }

    std::vector<IComponent*>& GetComponentPool(int index) {
        return _lanes[static_cast<std::size_t>(index)].pool;
    }

    Event<Entity*> OnEntityCreated;
    /// Before the components are removed.
    Event<Entity*> OnEntityWillBeDestroyed;
    /// After the components are removed, before the context lets go of the entity.
    Event<Entity*> OnEntityDestroyed;
    Event<GroupBase&> OnGroupCreated;

protected:
    /// For an entity type that reads its components without bounds checks.
    [[noreturn]] void ThrowTooFewComponents(int totalComponents, int needed) const;
    /// For an entity type that replaces without class checks: throws ComponentTypeException
    /// unless index i registers types[i].Type, for every i.
    void CheckRegisteredTypes(std::span<const ComponentType> types) const;

private:
    friend class Entity;
    friend class Collector;
    friend class GroupBase;

    /// A group interested in an index and, when the index is one of its all-of indices, the
    /// group's packed column of it.
    struct GroupLink {
        GroupBase* group;
        std::vector<IComponent*>* column; // nullptr: the group keeps no column of the index
    };
    /// What a replacement on a lane whose groups have no handlers does for one group of the lane
    /// and one of its collectors (a group without collectors has one route without): every array
    /// it touches reached straight from here. A group that keeps no column of the index, or has no
    /// collector, points at the context's sinks instead (a column nobody reads, flags that are
    /// all set), so the path tests nothing but the entity's place in the group. Those arrays move
    /// only when rows grow (groups keep room for every row), and the routes are made again then
    /// and whenever groups or their collectors change (RebuildRoutes).
    struct Route {
        const int* positions;    // the group's, by entity row
        IComponent** columnData; // the group's packed column of the index, or the sink
        std::uint32_t* holds;    // the collector's, by entity row, or the sink
        Collector* collector;    // nullptr with the sink

        [[gnu::always_inline]] inline void Take(Entity& entity, std::size_t row,
                                                IComponent* replacement) const;
    };
    /// What the context keeps of each entity row beside the entity object: what only
    /// creation, ownership and destruction touch, out of the way of a sweep over many entities.
    struct EntityRecord {
        const void** owners = nullptr; // the first ownerCount entries, when recording owners
        std::uint64_t present = 0;     // see Entity::MaskBits
        int creationIndex = 0;
        int contextIndex = -1; // position in the list of live entities
        int retainCount = 0;   // owners listed, and the quiet holds of collectors and systems
        std::uint16_t ownerCount = 0;
        std::uint16_t ownerCapacity = 0;
    };
    /// Everything a change of one component index touches: its pool, its registered class and the
    /// groups that care. What a quiet replacement reads comes first, in one cache line: the
    /// pool, the handler count and the first route, which a lane without routes points at
    /// rows that no group holds (so it needs no test of its own).
    struct alignas(64) Lane {
        std::vector<IComponent*> pool;
        // Whether a replacement takes more than the first route: routes after it, or groups with
        // handlers (loudGroups: replacements then take ReplacedLoudly).
        bool detour = false;
        Route first{};
        int loudGroups = 0;
        int routesAfterFirst = 0;
        const Route* more = nullptr; // the routes after the first
        const std::type_info* registered = nullptr;
        // How an entity, which points at the lanes, finds its context and its record (both
        // kept in the first lane only).
        ContextBase* context = nullptr;
        EntityRecord* records = nullptr;
        std::vector<Route> routes;
        std::vector<GroupLink> groups;
    };
    void RebuildRoutes();
    static void UpdateDetour(Lane& lane) { lane.detour = lane.loudGroups != 0 || lane.routesAfterFirst != 0; }

    void ComponentAddedOrRemoved(Entity& entity, int index, IComponent* component);
    [[gnu::always_inline]] inline void ComponentReplaced(Entity& entity, int index, IComponent* previous,
                                                         IComponent* replacement);
    /// A replacement on a lane none of whose groups has handlers (loudGroups == 0): the groups'
    /// columns take the replacement and their collectors gather the entity. Without a detour
    /// that is the first route alone (TakeFirstRoute).
    [[gnu::always_inline]] static inline void RouteQuietly(Entity& entity, const Lane& lane,
                                                           IComponent* replacement);
    [[gnu::always_inline]] static inline void TakeFirstRoute(Entity& entity, const Lane& lane,
                                                             IComponent* replacement);
    /// A replacement on a lane with handlers: every column first, and the collectors of groups
    /// without handlers, then the groups with handlers in turn (ReplacedWithHandlers).
    void ReplacedLoudly(Entity& entity, int index, IComponent* previous, IComponent* replacement);
    void ReplacedWithHandlers(Entity& entity, int index, IComponent* previous, IComponent* replacement);
    void GroupHandlersChanged(GroupBase& group, bool any);
    static_assert(offsetof(Lane, first) + sizeof(Route) <= 64,
                  "a quiet replacement reads one line of its lane");
    void DestroyEntity(Entity& entity);
    /// Whether `owner` is one of this context's collectors, or the system one hands over to,
    /// and holds the entity.
    bool HoldsQuietly(const Entity& entity, const void* owner) const;
    /// How many collectors and their systems hold the entity.
    int QuietHoldCount(const Entity& entity) const;
    bool HeldQuietly(const Entity& entity) const;
    // Entities that lost their last listed owner while a collector or system still held them
    // wait here, and become reusable once let go.
    bool HasParked() const { return !_parked.empty(); }
    void Unpark(Entity& entity);
    void RecheckParked();
    void EntityReleased(Entity& entity);
    /// A new object of the class registered for `index`, owned by the context; nullptr when the
    /// context knows no class for the index.
    IComponent* NewComponent(int index);
    IComponent* Adopt(IComponent* component);
    int entityCapacity() const { return static_cast<int>(_all.size()); }
    /// Makes room for rows 0..rows-1; new rows are empty.
    void GrowRows(std::size_t rows);
    /// The slots sit in blocks of RowsPerBlock rows: within a block, index by index, the slots of
    /// its rows side by side (see _slotStorage).
    static constexpr std::size_t RowsPerBlock = 8;
    IComponent** RowOf(int slot) const {
        const auto row = static_cast<std::size_t>(slot);
        return _slotStorage.get() +
               row / RowsPerBlock * RowsPerBlock * static_cast<std::size_t>(_totalComponents) +
               row % RowsPerBlock;
    }

    /// Where the objects of one registered component class are made: chunks holding many objects
    /// each, so the objects of an index sit side by side rather than wherever the heap puts them.
    struct ComponentStore {
        std::vector<void*> chunks;
        std::vector<IComponent*> made; // every object constructed here, destroyed with the context
        std::size_t stride = 0;
        std::size_t align = 0;
        std::size_t left = 0; // objects still free at the end of the last chunk
        std::byte* next = nullptr;
    };
    IComponent* MakeInStore(std::size_t index, const ComponentType& type);
    /// A store's next chunk of objects (not yet constructed).
    void AddChunk(ComponentStore& store, const ComponentType& type);
    /// Makes a new entity object, its row and its place in every list.
    Entity* MakeEntityObject();
    unsigned OwnersWanted() const { return static_cast<unsigned>(_groupList.size()) + 2; }
    /// Room for a change reported `depth` handlers deep to every group of the busiest lane.
    void PrepareChangeScratch();
    void FreeStores();
    void FreeEntities();
    Entity* PlaceEntityObject();

    int _totalComponents;
    int _startCreationIndex;
    int _creationIndex;
    ContextInfo _info;
    bool _recordOwners;
    EntityFactory _entityFactory;
    GroupFactory _groupFactory;

    EntityLayout _layout;
    std::vector<void*> _entityChunks; // when _layout is used; entity objects never move
    std::byte* _entityNext = nullptr;
    std::size_t _entityLeft = 0;
    std::vector<Entity*> _all;          // every entity object ever made, by slot; the context owns them
    std::vector<EntityRecord> _records; // by slot, as many as there are rows; owns the owner lists
    std::vector<Entity*> _entities;     // live ones
    std::vector<Entity*> _reusable;
    std::vector<Entity*> _parked; // see HasParked
    // Entity objects made with the context, for the first entities made once the reusable ones
    // run out: an entity made in play (the end of a run) then takes nothing from the heap.
    std::vector<Entity*> _spare;
    static constexpr int SpareEntities = 4;
    // Per index, and one at least (entities find their context through them); sized once,
    // entities point into it.
    std::vector<Lane> _lanes;
    std::vector<ComponentStore> _stores; // per index
    // The component slots, in blocks of RowsPerBlock rows: a block holds, index after index, the
    // slots of its rows side by side. An entity's slot of an index is still its row pointer plus
    // a constant offset (index * RowsPerBlock), and a sweep over the entities of one index
    // reads one cache line per RowsPerBlock entities rather than one each. Groups and
    // collectors keep per-row arrays of the same capacity.
    // On cache-line boundaries, so each index of a block is one line.
    struct LineAlignedDelete {
        void operator()(IComponent** p) const { ::operator delete[](p, std::align_val_t(64)); }
    };
    std::unique_ptr<IComponent*[], LineAlignedDelete> _slotStorage;
    std::size_t _rowCapacity = 0;
    // Where routes without a column or a collector point (see Route), a row each.
    std::vector<IComponent*> _columnSink;
    std::vector<std::uint32_t> _collectedSink;
    std::vector<int> _absentPositions; // -1 in every row
    std::vector<std::unique_ptr<IComponent>> _ownedComponents;

    std::unordered_map<Matcher, std::unique_ptr<GroupBase>, Matcher::Hasher> _groups;
    std::vector<GroupBase*> _groupList;
    std::vector<Collector*> _collectors;

    // Per nesting depth of change notifications, which groups changed and how; a handler that
    // changes components again runs one level deeper.
    std::vector<std::vector<std::uint8_t>> _changeScratch;
    int _changeDepth = 0;
    std::vector<Entity*> _destroyScratch;
};

} // namespace Ecs
