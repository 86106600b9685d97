#include "ecs/ContextBase.h"

#include "ecs/Collector.h"
#include "ecs/Entity.h"
#include "ecs/Group.h"

#include <algorithm>
#include <bit>

namespace Ecs {

ContextBase::ContextBase(int totalComponents, int startCreationIndex, ContextInfo info, bool recordOwners,
                         EntityFactory entityFactory, GroupFactory groupFactory, EntityLayout layout)
    : _totalComponents(totalComponents < 0 ? 0 : totalComponents), _startCreationIndex(startCreationIndex),
      _creationIndex(startCreationIndex), _info(std::move(info)), _recordOwners(recordOwners),
      _entityFactory(std::move(entityFactory)), _groupFactory(groupFactory), _layout(layout) {
    // A factory given by the caller wins; its objects are its own heap's.
    if (_entityFactory || !_layout.construct || !_layout.size)
        _layout = {};
    else {
        // No object across two lines: a small one takes a power-of-two share of a line, a
        // larger one a whole number of lines.
        const std::size_t stride = _layout.size <= 64 ? std::bit_ceil(_layout.size) : 64;
        _layout.align = std::max(_layout.align, stride);
        _layout.size = (_layout.size + _layout.align - 1) / _layout.align * _layout.align;
    }
    if (_totalComponents > MaxComponents)
        throw ComponentTypeException("Context '" + _info.name + "' has " + std::to_string(_totalComponents) +
                                         " components; a context holds " + std::to_string(MaxComponents) +
                                         " at most.",
                                     "Split the component table.");
    _lanes.resize(static_cast<std::size_t>(std::max(_totalComponents, 1)));
    _lanes.front().context = this;
    _stores.resize(static_cast<std::size_t>(_totalComponents));
    // Room for a few given-back components per index up front: the first one returned in
    // play (the hero leaving the ground) would otherwise reach for the heap mid-level.
    for (Lane& lane : _lanes)
        lane.pool.reserve(8);
    _parked.reserve(8);
    for (std::size_t i = 0; i < _stores.size() && i < _info.componentTypes.size(); ++i) {
        const ComponentType& type = _info.componentTypes[i];
        if (type.Create)
            _lanes[i].registered = type.Type;
        // The first objects of each registered class are provided for now, so the first of
        // them used in play (the first jump, the first wall) finds its storage ready.
        if (type.Construct && type.Size)
            AddChunk(_stores[i], type);
    }
    _spare.reserve(SpareEntities);
    for (int i = 0; i < SpareEntities; ++i)
        _spare.push_back(MakeEntityObject());
}

ContextBase::~ContextBase() {
    for (Collector* c : _collectors)
        c->Detach();
    _collectors.clear();
    FreeStores();
    FreeEntities();
}

void ContextBase::FreeEntities() {
    for (EntityRecord& r : _records)
        delete[] r.owners;
    _records.clear();
    for (Entity* e : _all) {
        if (_layout.construct)
            e->~Entity();
        else
            delete e;
    }
    _all.clear();
    for (void* chunk : _entityChunks)
        ::operator delete(chunk, std::align_val_t(_layout.align));
    _entityChunks.clear();
}

Entity* ContextBase::PlaceEntityObject() {
    if (!_entityLeft) {
        // Chunks grow with the context, so a level of many entities costs few of them.
        const std::size_t count = std::min<std::size_t>(std::size_t{8} << _entityChunks.size(), 1024);
        // Room first, so the chunk is listed (and freed) whatever happens after it is made.
        if (_entityChunks.size() == _entityChunks.capacity())
            _entityChunks.reserve(std::max<std::size_t>(2 * _entityChunks.size(), 8));
        _entityNext =
            static_cast<std::byte*>(::operator new(count* _layout.size, std::align_val_t(_layout.align)));
        _entityChunks.push_back(_entityNext);
        _entityLeft = count;
    }
    Entity* e = _layout.construct(_entityNext);
    _entityNext += _layout.size;
    --_entityLeft;
    return e;
}

void ContextBase::FreeStores() {
    for (ComponentStore& store : _stores) {
        for (IComponent* c : store.made)
            c->~IComponent();
        for (void* chunk : store.chunks)
            ::operator delete(chunk, std::align_val_t(store.align));
    }
    _stores.clear();
}

void ContextBase::GrowRows(std::size_t rows) {
    if (rows <= _rowCapacity)
        return;
    // Whole blocks; the blocks already made keep their layout, so growing copies them as they are.
    const std::size_t wanted = std::max({rows, _rowCapacity * 2, std::size_t{16}});
    const std::size_t capacity = (wanted + RowsPerBlock - 1) / RowsPerBlock * RowsPerBlock;
    const std::size_t total = static_cast<std::size_t>(_totalComponents);
    std::unique_ptr<IComponent*[], LineAlignedDelete> grown(new (std::align_val_t(64))
                                                                IComponent*[total * capacity]());
    if (_rowCapacity)
        std::copy(_slotStorage.get(), _slotStorage.get() + total * _rowCapacity, grown.get());
    _slotStorage = std::move(grown);
    for (auto& e : _all)
        e->_slots = RowOf(e->_slot);
    _rowCapacity = capacity;
    _records.resize(capacity);
    _lanes.front().records = _records.data();
    for (GroupBase* g : _groupList)
        g->GrowRows(capacity);
    for (Collector* c : _collectors)
        c->GrowRows(capacity);
    // The lists of entity objects never outgrow the rows either.
    _all.reserve(capacity);
    _entities.reserve(capacity);
    _reusable.reserve(capacity);
    _parked.reserve(capacity);
    _columnSink.resize(capacity);
    _collectedSink.resize(capacity, Collector::Collected);
    _absentPositions.resize(capacity, -1);
    RebuildRoutes();
}

void ContextBase::PrepareChangeScratch() {
    std::size_t widest = 0;
    for (const Lane& lane : _lanes)
        widest = std::max(widest, lane.groups.size());
    // A handler that changes components again goes one level deeper; a few levels cover play.
    if (_changeScratch.size() < 4)
        _changeScratch.resize(4);
    for (auto& scratch : _changeScratch)
        scratch.reserve(widest);
}

void ContextBase::RebuildRoutes() {
    for (Lane& lane : _lanes) {
        lane.routes.clear();
        for (const GroupLink& link : lane.groups) {
            GroupBase& group = *link.group;
            Route route{group._positions.data(), link.column ? link.column->data() : _columnSink.data(),
                        _collectedSink.data(), nullptr};
            // A group with neither a column of the index nor collectors has nothing to do.
            if (group._collectors.empty() && link.column)
                lane.routes.push_back(route);
            for (const auto& c : group._collectors) {
                route.holds = c.collector->_holds.data();
                route.collector = c.collector;
                lane.routes.push_back(route);
            }
        }
        lane.first = lane.routes.empty()
                         ? Route{_absentPositions.data(), _columnSink.data(), _collectedSink.data(), nullptr}
                         : lane.routes.front();
        lane.routesAfterFirst = lane.routes.empty() ? 0 : static_cast<int>(lane.routes.size() - 1);
        lane.more = lane.routes.empty() ? nullptr : lane.routes.data() + 1;
        UpdateDetour(lane);
    }
}

void ContextBase::GroupHandlersChanged(GroupBase& group, bool any) {
    // Only groups the lanes know count: a group is linked into them once made.
    if (std::find(_groupList.begin(), _groupList.end(), &group) == _groupList.end())
        return;
    for (int index : group.matcher().indices()) {
        if (index >= 0 && index < _totalComponents) {
            Lane& lane = _lanes[static_cast<std::size_t>(index)];
            lane.loudGroups += any ? 1 : -1;
            UpdateDetour(lane);
        }
    }
}

IComponent* ContextBase::MakeInStore(std::size_t index, const ComponentType& type) {
    ComponentStore& store = _stores[index];
    if (store.left == 0)
        AddChunk(store, type);
    IComponent* made = type.Construct(store.next);
    store.made.push_back(made);
    store.next += store.stride;
    --store.left;
    return made;
}

void ContextBase::AddChunk(ComponentStore& store, const ComponentType& type) {
    if (store.stride == 0) {
        store.align = std::max(type.Align, alignof(IComponent));
        store.stride = (type.Size + store.align - 1) / store.align * store.align;
    }
    // Chunks double up to a page or so of objects, so a few entities cost little and many
    // entities cost few chunks.
    const std::size_t count = std::min<std::size_t>(std::size_t{8} << store.chunks.size(), 1024);
    store.chunks.reserve(std::max<std::size_t>(store.chunks.size() + 1, 4));
    store.made.reserve(store.made.size() + count);
    void* chunk = ::operator new(count* store.stride, std::align_val_t(store.align));
    store.chunks.push_back(chunk);
    store.next = static_cast<std::byte*>(chunk);
    store.left = count;
}

Entity* ContextBase::MakeEntityObject() {
    GrowRows(_all.size() + 1);
    const auto slot = static_cast<int>(_all.size());
    Entity* e = _layout.construct ? PlaceEntityObject() : _entityFactory().release();
    _all.push_back(e); // room was made by GrowRows, so the context owns it from here on
    e->_lanes = _lanes.data();
    e->_slot = slot;
    e->_slots = RowOf(e->_slot);
    e->_componentCount = static_cast<std::uint16_t>(_totalComponents);
    e->_recordOwners = _recordOwners;
    if (_recordOwners)
        e->ReserveOwners(OwnersWanted());
    return e;
}

bool ContextBase::HasEntity(const Entity* entity) const {
    if (!entity || entity->Owner() != this || entity->Record().contextIndex < 0)
        return false;
    const auto i = static_cast<std::size_t>(entity->Record().contextIndex);
    return i < _entities.size() && _entities[i] == entity;
}

Entity* ContextBase::CreateEntityBase() {
    Entity* e;
    if (!_reusable.empty()) {
        e = _reusable.back();
        _reusable.pop_back();
    } else if (!_spare.empty()) {
        // The spares were made first, so they are taken in the order of their rows.
        e = _spare.front();
        _spare.erase(_spare.begin());
    } else {
        e = MakeEntityObject();
    }
    EntityRecord& record = e->Record();
    record.creationIndex = _creationIndex++;
    record.contextIndex = static_cast<int>(_entities.size());
    e->_enabled = true;
    _entities.push_back(e);
    e->Retain(this);
    OnEntityCreated.Invoke(e);
    return e;
}

void ContextBase::DestroyEntity(Entity& e) {
    const auto i = static_cast<std::size_t>(e.Record().contextIndex);
    Entity* last = _entities.back();
    _entities[i] = last;
    last->Record().contextIndex = static_cast<int>(i);
    _entities.pop_back();
    e.Record().contextIndex = -1;

    OnEntityWillBeDestroyed.Invoke(&e);
    e.RemoveAllComponents();
    e._enabled = false;
    OnEntityDestroyed.Invoke(&e);
    e.Release(this);
}

void ContextBase::ThrowTooFewComponents(int totalComponents, int needed) const {
    throw ComponentTypeException("Context '" + _info.name + "' has " + std::to_string(totalComponents) +
                                     " components; its entities use " + std::to_string(needed) + ".",
                                 "Give the context the whole component table of its entity type.");
}

void ContextBase::CheckRegisteredTypes(std::span<const ComponentType> types) const {
    for (std::size_t i = 0; i < types.size(); ++i) {
        const std::type_info* registered = i < _lanes.size() ? _lanes[i].registered : nullptr;
        if (!types[i].Type || !registered || *registered != *types[i].Type) {
            throw ComponentTypeException("Context '" + _info.name + "' does not register " +
                                             std::string(types[i].FullName) + " at index " +
                                             std::to_string(i) + ": its entities expect it there.",
                                         "Give the context the whole component table of its entity type.");
        }
    }
}

bool ContextBase::HoldsQuietly(const Entity& entity, const void* owner) const {
    for (const Collector* c : _collectors) {
        if (c == owner)
            return c->Holds(entity);
        if (c->_taker == owner)
            return c->TakerHolds(entity);
    }
    return false;
}

int ContextBase::QuietHoldCount(const Entity& entity) const {
    int count = 0;
    for (const Collector* c : _collectors)
        count += int(c->Holds(entity)) + int(c->TakerHolds(entity));
    return count;
}

bool ContextBase::HeldQuietly(const Entity& entity) const {
    for (const Collector* c : _collectors)
        if (c->Holds(entity) || c->TakerHolds(entity))
            return true;
    return false;
}

void ContextBase::EntityReleased(Entity& e) {
    if (e._enabled) {
        throw EntityOwnershipException(e.ToString() + " lost its last owner while still alive.",
                                       "Only release an entity you retained yourself.");
    }
    if (HeldQuietly(e)) {
        e._parked = true;
        _parked.push_back(&e);
        return;
    }
    _reusable.push_back(&e);
}

void ContextBase::Unpark(Entity& e) {
    if (!e._parked || HeldQuietly(e))
        return;
    std::erase(_parked, &e);
    e._parked = false;
    _reusable.push_back(&e);
}

void ContextBase::RecheckParked() {
    for (std::size_t i = 0; i < _parked.size();) {
        Entity& e = *_parked[i];
        if (HeldQuietly(e)) {
            ++i;
            continue;
        }
        _parked[i] = _parked.back();
        _parked.pop_back();
        e._parked = false;
        _reusable.push_back(&e);
    }
}

void ContextBase::CopyEntitiesTo(std::vector<Entity*>& buffer) const {
    buffer.assign(_entities.begin(), _entities.end());
}

void ContextBase::DestroyAllEntities() {
    std::vector<Entity*> snapshot(_entities.begin(), _entities.end());
    for (Entity* e : snapshot)
        if (e->_enabled)
            e->Destroy();
}

void ContextBase::Reset() {
    DestroyAllEntities();
    ResetCreationIndex();
}

void ContextBase::RemoveAllEventHandlers() {
    OnEntityCreated.Clear();
    OnEntityWillBeDestroyed.Clear();
    OnEntityDestroyed.Clear();
    OnGroupCreated.Clear();
    for (GroupBase* g : _groupList)
        g->RemoveAllEventHandlers();
}

GroupBase& ContextBase::GetGroupBase(const Matcher& matcher) {
    if (auto it = _groups.find(matcher); it != _groups.end())
        return *it->second;

    Matcher named = matcher;
    if (named.componentNames().empty() && !_info.componentNames.empty())
        named.SetComponentNames(_info.componentNames);
    auto made = _groupFactory(*this, named);
    GroupBase& group = *made;
    group.GrowRows(_rowCapacity);
    for (Entity* e : _entities)
        group.HandleEntitySilently(*e);
    _groups.emplace(named, std::move(made));
    _groupList.push_back(&group);
    // Every group may come to hold every entity, so each has room to list them all as owners
    // (with the context and one more) before play: joining a group then takes nothing from
    // the heap.
    if (_recordOwners)
        for (auto& e : _all)
            e->ReserveOwners(OwnersWanted());
    // The group is new, so nobody listens to it yet: its handlers count from their first
    // subscription on (GroupHandlersChanged), and the lanes stay quiet until then.
    for (int index : named.indices())
        if (index >= 0 && index < _totalComponents)
            _lanes[static_cast<std::size_t>(index)].groups.push_back(
                GroupLink{&group, group.PackedColumn(index)});
    RebuildRoutes();
    PrepareChangeScratch();
    OnGroupCreated.Invoke(group);
    return group;
}

std::unique_ptr<Collector> ContextBase::CreateCollector(std::initializer_list<TriggerOnEvent> triggers) {
    return std::make_unique<Collector>(*this,
                                       std::span<const TriggerOnEvent>(triggers.begin(), triggers.size()));
}

std::unique_ptr<Collector> ContextBase::CreateCollector(std::span<const TriggerOnEvent> triggers) {
    return std::make_unique<Collector>(*this, triggers);
}

std::unique_ptr<Collector> ContextBase::CreateCollector(const Matcher& matcher) {
    const TriggerOnEvent trigger = Added(matcher);
    return std::make_unique<Collector>(*this, std::span<const TriggerOnEvent>(&trigger, 1));
}

void ContextBase::ComponentAddedOrRemoved(Entity& entity, int index, IComponent* component) {
    auto& groups = _lanes[static_cast<std::size_t>(index)].groups;
    const std::size_t count = groups.size();
    if (count == 0)
        return;

    // Every group is brought up to date before anyone hears of the change, so a handler sees
    // consistent groups.
    const auto depth = static_cast<std::size_t>(_changeDepth);
    if (depth >= _changeScratch.size())
        _changeScratch.emplace_back();
    _changeScratch[depth].resize(count);
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        const auto change = groups[i].group->HandleEntitySilently(entity);
        _changeScratch[depth][i] = change;
        any |= change != GroupBase::None;
    }
    if (!any)
        return;

    ++_changeDepth;
    struct Unwind {
        int& depth;
        ~Unwind() { --depth; }
    } unwind{_changeDepth};
    for (std::size_t i = 0; i < count; ++i) {
        const auto change = static_cast<GroupBase::Change>(_changeScratch[depth][i]);
        if (change != GroupBase::None)
            groups[i].group->Dispatch(change, entity, index, component);
    }
}

void ContextBase::ReplacedLoudly(Entity& entity, int index, IComponent* previous, IComponent* replacement) {
    const auto row = static_cast<std::size_t>(entity._slot);
    for (const GroupLink& link : _lanes[static_cast<std::size_t>(index)].groups) {
        GroupBase& group = *link.group;
        const int position = group._positions[row];
        if (position < 0)
            continue;
        if (link.column)
            (*link.column)[static_cast<std::size_t>(position)] = replacement;
        // The replacement is a removal and an addition, so every collector gathers the entity
        // whatever event it watches; with no handler nothing can intervene between the two.
        if (!group.HasHandlers())
            for (const auto& c : group._collectors)
                c.collector->Collect(entity);
    }
    ReplacedWithHandlers(entity, index, previous, replacement);
}

void ContextBase::ReplacedWithHandlers(Entity& entity, int index, IComponent* previous,
                                       IComponent* replacement) {
    // A handler may add groups (the list grows) or take the entity out of a group.
    auto& groups = _lanes[static_cast<std::size_t>(index)].groups;
    const std::size_t count = groups.size();
    for (std::size_t i = 0; i < count; ++i) {
        GroupBase& group = *groups[i].group;
        if (group.HasHandlers() && group.ContainsEntity(&entity))
            group.UpdateEntityWithHandlers(entity, index, previous, replacement);
    }
}

IComponent* ContextBase::NewComponent(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i >= _info.componentTypes.size())
        return nullptr;
    const ComponentType& type = _info.componentTypes[i];
    if (type.Construct && type.Size)
        return MakeInStore(i, type);
    if (type.Create)
        return Adopt(type.Create());
    return nullptr;
}

IComponent* ContextBase::Adopt(IComponent* component) {
    _ownedComponents.emplace_back(component);
    return component;
}

} // namespace Ecs
