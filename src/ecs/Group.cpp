/*
 * Keeps a group's membership in step with its entities and tells listeners about it.
 * HandleEntitySilently changes the entity list, the slot-to-position table and the packed
 * component columns together, and returns what changed. Dispatch passes such a change to
 * collectors and event handlers, while UpdateEntityWithHandlers reports a replacement that leaves
 * membership alone. Changes to the collector links or to whether the events have handlers are
 * passed on to the context.
 */
#include "ecs/Group.h"

#include "ecs/Collector.h"

#include <algorithm>

namespace Ecs {

GroupBase::~GroupBase() = default;

int GroupBase::ColumnOf(int index) const {
    const auto& allOf = _matcher.allOfIndices();
    for (std::size_t k = 0; k < allOf.size(); ++k)
        if (allOf[k] == index)
            return static_cast<int>(k);
    return -1;
}

// The class must match exactly, so asking for a base class of the stored component throws too.
// Column() relies on this check, since its view casts each pointer without testing it.
std::span<IComponent* const> GroupBase::CheckedColumn(int index, const std::type_info& type) const {
    const int column = ColumnOf(index);
    if (column < 0) {
        throw MatcherException("Cannot read the components at index " + std::to_string(index) + " of " +
                                   ToString() + ": the group does not require them.",
                               "Read columns of the matcher's all-of components only.");
    }
    const auto& objects = _packed[static_cast<std::size_t>(column)];
    const std::type_info* registered = _context->_lanes[static_cast<std::size_t>(index)].registered;
    // A registered class settles the whole column with one comparison; without one, every object
    // is tested, and an empty column accepts whichever type is asked for.
    if (registered) {
        if (*registered != type)
            Entity::ThrowWrongClass(*registered, type, index);
    } else {
        for (IComponent* c : objects)
            if (typeid(*c) != type)
                Entity::ThrowWrongClass(typeid(*c), type, index);
    }
    return objects;
}

// Compares the entity's present state with its recorded position, so a second call with nothing
// changed returns None.
GroupBase::Change GroupBase::HandleEntitySilently(Entity& entity) {
    const auto slot = static_cast<std::size_t>(entity._slot);
    const int position = _positions[slot];
    if (entity._enabled && _matcher.Matches(entity)) {
        if (position >= 0)
            return None;
        // The size before the push is the new entity's index: with three entities already held, it
        // gets position 3.
        _positions[slot] = static_cast<int>(_entities.size());
        _entities.push_back(&entity);
        const auto& allOf = _matcher.allOfIndices();
        for (std::size_t k = 0; k < _packed.size(); ++k)
            _packed[k].push_back(entity.Slot(allOf[k]));
        entity.RetainNew(this);
        return Added;
    }
    if (position < 0)
        return None;
    // Fills the gap with the last entity, so removal moves one element: taking B from [A, B, C, D]
    // gives [A, D, C], with D's position now 1. Each column repeats the same move to stay
    // parallel.
    const auto at = static_cast<std::size_t>(position);
    Entity* last = _entities.back();
    _entities[at] = last;
    _positions[static_cast<std::size_t>(last->_slot)] = position;
    _entities.pop_back();
    for (auto& column : _packed) {
        column[at] = column.back();
        column.pop_back();
    }
    // Must follow the move above: when the entity is itself the last, that step writes its old
    // position back into this slot.
    _positions[slot] = -1;
    // The context still holds every entity that has components, so this never frees the entity
    // before the handlers below hear of it.
    entity.Release(this);
    return Removed;
}

// Expects Added or Removed, as None would be reported as a removal. Collectors gather the entity
// before any handler runs.
void GroupBase::Dispatch(Change change, Entity& entity, int index, IComponent* component) {
    if (change == Added) {
        for (const auto& link : _collectors)
            if (link.groupEvent != GroupEvent::Removed)
                link.collector->Collect(entity);
        OnEntityAdded.Invoke(*this, &entity, index, component);
    } else {
        for (const auto& link : _collectors)
            if (link.groupEvent != GroupEvent::Added)
                link.collector->Collect(entity);
        OnEntityRemoved.Invoke(*this, &entity, index, component);
    }
}

void GroupBase::UpdateEntityWithHandlers(Entity& entity, int index, IComponent* previous,
                                         IComponent* replacement) {
    for (const auto& link : _collectors)
        if (link.groupEvent != GroupEvent::Added)
            link.collector->Collect(entity);
    OnEntityRemoved.Invoke(*this, &entity, index, previous);
    // A removal handler may have taken the entity out of the group (or destroyed it).
    if (!ContainsEntity(&entity))
        return;
    for (const auto& link : _collectors)
        if (link.groupEvent != GroupEvent::Removed)
            link.collector->Collect(entity);
    OnEntityAdded.Invoke(*this, &entity, index, replacement);
    OnEntityUpdated.Invoke(*this, &entity, index, previous, replacement);
}

Entity* GroupBase::SingleEntityBase() const {
    if (_entities.empty())
        return nullptr;
    if (_entities.size() > 1) {
        throw GroupSingleEntityException("Cannot take the single entity of " + ToString() + ": it holds " +
                                             std::to_string(_entities.size()) + " entities.",
                                         "Make sure at most one entity can match this group, or iterate "
                                         "over it instead.");
    }
    return _entities.front();
}

void GroupBase::CopyEntitiesTo(std::vector<Entity*>& buffer) const {
    buffer.assign(_entities.begin(), _entities.end());
}

// Clearing the events lowers the shared handler tally, but collector links are not counted there,
// so the context has to rebuild its routes as well.
void GroupBase::RemoveAllEventHandlers() {
    OnEntityAdded.Clear();
    OnEntityRemoved.Clear();
    OnEntityUpdated.Clear();
    _collectors.clear();
    _context->RebuildRoutes();
}

std::string GroupBase::ToString() const {
    return "Group(" + _matcher.ToString() + ")";
}

void GroupBase::AddCollector(Collector* collector, GroupEvent groupEvent) {
    _collectors.push_back(CollectorLink{collector, groupEvent});
    _context->RebuildRoutes();
}

// Runs when the tally moves between zero and non-zero, so going from 1 handler to 2 does not reach
// the context.
void GroupBase::HandlersChanged(void* group, bool any) {
    auto& self = *static_cast<GroupBase*>(group);
    self._context->GroupHandlersChanged(self, any);
}

// Drops every link to the collector, whichever event each one was added for.
void GroupBase::RemoveCollector(Collector* collector) {
    std::erase_if(_collectors, [collector](const CollectorLink& l) { return l.collector == collector; });
    _context->RebuildRoutes();
}

} // namespace Ecs
