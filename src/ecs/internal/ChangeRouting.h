#pragma once

// The replacement path, inline so that it compiles into the caller: a replacement goes from the
// entity to the groups of its index, and from each group to its collectors, with no virtual
// call, lookup or allocation. Included by Entity.h once Entity is complete.

#include "ecs/Collector.h"
#include "ecs/ContextBase.h"
#include "ecs/Group.h"

namespace Ecs {

inline bool GroupBase::ContainsEntity(const Entity* entity) const {
    return entity->_context == _context && HoldsSlot(entity->_slot);
}

inline void Collector::Collect(Entity& entity) {
    auto& collected = _collected[static_cast<std::size_t>(entity._slot)];
    if (collected)
        return;
    collected = 1;
    _entities.push_back(&entity);
    entity.RetainQuietly();
}

inline std::size_t Collector::RowOf(const Entity* entity) {
    return static_cast<std::size_t>(entity->_slot);
}

inline void Collector::DropFirst(std::size_t count) {
    if (count >= _entities.size())
        _entities.clear();
    else
        KeepAfter(count);
}

inline bool GroupBase::UpdateEntity(Entity& entity, std::vector<IComponent*>* column,
                                    IComponent* replacement) {
    const int position = _positions[static_cast<std::size_t>(entity._slot)];
    if (position < 0)
        return false;
    if (column)
        (*column)[static_cast<std::size_t>(position)] = replacement;
    if (_handlerCount != 0) [[unlikely]]
        return true;
    // Only collectors listen. The replacement is a removal and an addition, so every collector
    // gathers the entity whatever event it watches, and nothing can intervene between the two.
    for (const auto& link : _collectors)
        link.collector->Collect(entity);
    return false;
}

inline bool ContextBase::ComponentReplacedQuietly(Entity& entity, const Lane& lane, IComponent* replacement) {
    bool handlers = false;
    for (const GroupLink& link : lane.groups)
        handlers |= link.group->UpdateEntity(entity, link.column, replacement);
    return handlers;
}

inline void ContextBase::ComponentReplaced(Entity& entity, int index, IComponent* previous,
                                           IComponent* replacement) {
    // Handlers hear of the change once every packed column holds the replacement.
    if (ComponentReplacedQuietly(entity, entity._lanes[index], replacement))
        ReplacedWithHandlers(entity, index, previous, replacement);
}

} // namespace Ecs
