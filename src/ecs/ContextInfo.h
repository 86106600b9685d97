#pragma once

#include "ecs/IComponent.h"

#include <string>
#include <string_view>
#include <vector>

namespace Ecs {

/// The name of a context and, per component index, the component's short name and class.
/// Either list may be shorter than the context's component count (indices then show as numbers
/// and CreateComponent<T>() makes a plain T).
struct ContextInfo {
    std::string name;
    std::vector<std::string_view> componentNames;
    std::vector<ComponentType> componentTypes;
};

} // namespace Ecs
