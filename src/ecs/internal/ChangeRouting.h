#pragma once

// The replacement path, inline so that it compiles into the caller: a replacement goes from the
// entity to the groups of its index, and from each group to its collectors, with no virtual
// call, lookup or allocation. Included by Entity.h once Entity is complete.

#include "ecs/Collector.h"
#include "ecs/ContextBase.h"
#include "ecs/Group.h"

namespace Ecs {

inline bool GroupBase::ContainsEntity(const Entity* entity) const {
    return entity->Owner() == _context && HoldsSlot(entity->_slot);
}

inline void Collector::Append(Entity& entity) {
    _entities.push_back(&entity);
}

inline void Collector::LetGo(Entity& entity) {
    if (_context->HasParked()) [[unlikely]]
        _context->Unpark(entity);
}

inline void Collector::EndRun() {
    if (++_run == RunLimit) [[unlikely]]
        StartRunsAgain();
    if (_context->HasParked()) [[unlikely]]
        _context->RecheckParked();
}

inline void Collector::Collect(Entity& entity) {
    std::uint32_t& hold = _holds[static_cast<std::size_t>(entity._slot)];
    if (hold & Collected)
        return;
    hold |= Collected;
    Append(entity);
}

inline std::size_t Collector::RowOf(const Entity* entity) {
    return static_cast<std::size_t>(entity->_slot);
}

inline void Collector::DropFirst(std::size_t count) {
    if (_entities.begin() + count == _entities.end()) [[likely]]
        _entities.clear();
    else
        KeepAfter(count);
}

inline void ContextBase::Route::Take(Entity& entity, std::size_t row, IComponent* replacement) const {
    const int position = positions[row];
    if (position < 0)
        return;
    columnData[position] = replacement;
    // The replacement is a removal and an addition, so every collector gathers the entity
    // whatever event it watches, and nothing can intervene between the two.
    std::uint32_t& hold = holds[row];
    if (!(hold & Collector::Collected)) {
        hold |= Collector::Collected;
        collector->Append(entity);
    }
}

inline void ContextBase::TakeFirstRoute(Entity& entity, const Lane& lane, IComponent* replacement) {
    lane.first.Take(entity, static_cast<std::size_t>(entity._slot), replacement);
}

inline void ContextBase::RouteQuietly(Entity& entity, const Lane& lane, IComponent* replacement) {
    const auto row = static_cast<std::size_t>(entity._slot);
    lane.first.Take(entity, row, replacement);
    if (lane.routesAfterFirst != 0) [[unlikely]]
        for (int i = 0; i < lane.routesAfterFirst; ++i)
            lane.more[i].Take(entity, row, replacement);
}

inline void ContextBase::ComponentReplaced(Entity& entity, int index, IComponent* previous,
                                           IComponent* replacement) {
    const Lane& lane = entity._lanes[index];
    if (!lane.detour) [[likely]]
        TakeFirstRoute(entity, lane, replacement);
    else if (lane.loudGroups == 0)
        RouteQuietly(entity, lane, replacement);
    else
        ReplacedLoudly(entity, index, previous, replacement);
}

} // namespace Ecs
