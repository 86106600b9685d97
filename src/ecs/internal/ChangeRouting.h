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

inline void Collector::Append(Entity& entity) {
    _entities.push_back(&entity);
}

inline void Collector::LetGo(Entity& entity) {
    if (_context->HasParked()) [[unlikely]]
        _context->Unpark(entity);
}

inline void Collector::EndRun() {
    _running = false;
    if (++_run == 0) [[unlikely]]
        StartRunsAgain();
    if (_context->HasParked()) [[unlikely]]
        _context->RecheckParked();
}

inline void Collector::Collect(Entity& entity) {
    auto& collected = _collected[static_cast<std::size_t>(entity._slot)];
    if (collected)
        return;
    collected = 1;
    Append(entity);
}

inline std::size_t Collector::RowOf(const Entity* entity) {
    return static_cast<std::size_t>(entity->_slot);
}

inline void Collector::DropFirst(std::size_t count) {
    if (count == _entities.size()) [[likely]]
        _entities.clear();
    else
        KeepAfter(count);
}

inline bool ContextBase::ComponentReplacedQuietly(Entity& entity, const Lane& lane, IComponent* replacement) {
    bool handlers = false;
    const auto row = static_cast<std::size_t>(entity._slot);
    for (const Route& route : lane.routes) {
        const int position = route.positions[row];
        if (position < 0)
            continue;
        if (route.columnData)
            route.columnData[position] = replacement;
        if (*route.handlerCount != 0) [[unlikely]] {
            handlers = true;
            continue;
        }
        // Only collectors listen. The replacement is a removal and an addition, so every
        // collector gathers the entity whatever event it watches, and nothing can intervene
        // between the two.
        if (route.collected && !route.collected[row]) {
            route.collected[row] = 1;
            route.collector->Append(entity);
        }
    }
    return handlers;
}

inline void ContextBase::ComponentReplaced(Entity& entity, int index, IComponent* previous,
                                           IComponent* replacement) {
    // Handlers hear of the change once every packed column holds the replacement.
    if (ComponentReplacedQuietly(entity, entity._lanes[index], replacement))
        ReplacedWithHandlers(entity, index, previous, replacement);
}

} // namespace Ecs
