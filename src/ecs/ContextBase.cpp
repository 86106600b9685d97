#include "ecs/ContextBase.h"

#include "ecs/Collector.h"
#include "ecs/Entity.h"
#include "ecs/Group.h"

#include <algorithm>

namespace Ecs {

ContextBase::ContextBase(int totalComponents, int startCreationIndex, ContextInfo info, bool recordOwners,
                         EntityFactory entityFactory, GroupFactory groupFactory)
    : _totalComponents(totalComponents < 0 ? 0 : totalComponents), _startCreationIndex(startCreationIndex),
      _creationIndex(startCreationIndex), _info(std::move(info)), _recordOwners(recordOwners),
      _entityFactory(std::move(entityFactory)), _groupFactory(groupFactory) {
    _componentPools.resize(static_cast<std::size_t>(_totalComponents));
    _groupsForIndex.resize(static_cast<std::size_t>(_totalComponents));
    _indexTypes.assign(static_cast<std::size_t>(_totalComponents), nullptr);
    for (std::size_t i = 0; i < _indexTypes.size() && i < _info.componentTypes.size(); ++i)
        if (_info.componentTypes[i].Create)
            _indexTypes[i] = _info.componentTypes[i].Type;
}

ContextBase::~ContextBase() {
    for (Collector* c : _collectors)
        c->Detach();
    _collectors.clear();
}

bool ContextBase::HasEntity(const Entity* entity) const {
    if (!entity || entity->_context != this || entity->_contextIndex < 0)
        return false;
    const auto i = static_cast<std::size_t>(entity->_contextIndex);
    return i < _entities.size() && _entities[i] == entity;
}

Entity* ContextBase::CreateEntityBase() {
    Entity* e;
    if (!_reusable.empty()) {
        e = _reusable.back();
        _reusable.pop_back();
    } else {
        auto made = _entityFactory();
        e = made.get();
        e->_context = this;
        e->_slot = static_cast<int>(_all.size());
        e->_componentCount = static_cast<unsigned>(_totalComponents);
        if (e->_componentCount > Entity::InlineSlots)
            e->_heapComponents.assign(e->_componentCount - Entity::InlineSlots, nullptr);
        e->_recordOwners = _recordOwners;
        _all.push_back(std::move(made));
    }
    e->_creationIndex = _creationIndex++;
    e->_enabled = true;
    e->_contextIndex = static_cast<int>(_entities.size());
    _entities.push_back(e);
    e->Retain(this);
    OnEntityCreated.Invoke(e);
    return e;
}

void ContextBase::DestroyEntity(Entity& e) {
    const auto i = static_cast<std::size_t>(e._contextIndex);
    Entity* last = _entities.back();
    _entities[i] = last;
    last->_contextIndex = static_cast<int>(i);
    _entities.pop_back();
    e._contextIndex = -1;

    OnEntityWillBeDestroyed.Invoke(&e);
    e.RemoveAllComponents();
    e._enabled = false;
    OnEntityDestroyed.Invoke(&e);
    e.Release(this);
}

void ContextBase::EntityReleased(Entity& e) {
    if (e._enabled) {
        throw EntityOwnershipException(e.ToString() + " lost its last owner while still alive.",
                                       "Only release an entity you retained yourself.");
    }
    _reusable.push_back(&e);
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
    for (Entity* e : _entities)
        group.HandleEntitySilently(*e);
    _groups.emplace(named, std::move(made));
    _groupList.push_back(&group);
    for (int index : named.indices())
        if (index >= 0 && index < _totalComponents)
            _groupsForIndex[static_cast<std::size_t>(index)].push_back(&group);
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
    auto& groups = _groupsForIndex[static_cast<std::size_t>(index)];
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
        const auto change = groups[i]->HandleEntitySilently(entity);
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
            groups[i]->Dispatch(change, entity, index, component);
    }
}

IComponent* ContextBase::NewComponent(int index) {
    const auto i = static_cast<std::size_t>(index);
    if (i < _info.componentTypes.size() && _info.componentTypes[i].Create)
        return Adopt(_info.componentTypes[i].Create());
    return nullptr;
}

IComponent* ContextBase::Adopt(IComponent* component) {
    _ownedComponents.emplace_back(component);
    return component;
}

} // namespace Ecs
