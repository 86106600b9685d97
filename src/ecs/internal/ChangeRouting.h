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
    const auto slot = static_cast<std::size_t>(entity._slot);
    if (slot >= _collected.size())
        Grow();
    if (_collected[slot])
        return;
    _collected[slot] = 1;
    _entities.push_back(&entity);
    entity.RetainNew(this);
}

inline void Collector::ForgetCollectedEntities(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        _collected[static_cast<std::size_t>(_entities[i]->_slot)] = 0;
    if (count >= _entities.size())
        _entities.clear();
    else
        KeepAfter(count);
}

inline void GroupBase::UpdateEntity(Entity& entity, int index, IComponent* previous,
                                    IComponent* replacement) {
    if (!HoldsSlot(entity._slot))
        return;
    if (_handlerCount != 0) {
        UpdateEntityWithHandlers(entity, index, previous, replacement);
        return;
    }
    // Only collectors listen. The replacement is a removal and an addition, so every collector
    // gathers the entity whatever event it watches, and nothing can intervene between the two.
    for (const auto& link : _collectors)
        link.collector->Collect(entity);
}

inline void ContextBase::ComponentReplaced(Entity& entity, int index, IComponent* previous,
                                           IComponent* replacement) {
    auto& groups = _groupsForIndex[static_cast<std::size_t>(index)];
    const std::size_t count = groups.size();
    for (std::size_t i = 0; i < count; ++i)
        groups[i]->UpdateEntity(entity, index, previous, replacement);
}

} // namespace Ecs
