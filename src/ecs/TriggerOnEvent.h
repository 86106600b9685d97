#pragma once

#include "ecs/Matcher.h"

#include <cstdint>

namespace Ecs {

/// What a collector watches for in the group of its matcher.
enum class GroupEvent : std::uint8_t { Added, Removed, AddedOrRemoved };

/// One trigger of a collector: a matcher and the group event that collects an entity.
struct TriggerOnEvent {
    Matcher matcher;
    GroupEvent groupEvent = GroupEvent::Added;
};

inline TriggerOnEvent Added(const Matcher& m) {
    return {m, GroupEvent::Added};
}
inline TriggerOnEvent Removed(const Matcher& m) {
    return {m, GroupEvent::Removed};
}
inline TriggerOnEvent AddedOrRemoved(const Matcher& m) {
    return {m, GroupEvent::AddedOrRemoved};
}

} // namespace Ecs
