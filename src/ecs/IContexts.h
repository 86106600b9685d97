#pragma once

#include "ecs/IContext.h"

#include <vector>

namespace Ecs {

/// A set of contexts living together (a game's holder of all its contexts).
class IContexts {
public:
    virtual ~IContexts() = default;
    /// A new list on every call.
    virtual std::vector<IContext*> allContexts() = 0;
};

} // namespace Ecs
