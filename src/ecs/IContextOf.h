#pragma once

#include "ecs/EntityView.h"
#include "ecs/Group.h"
#include "ecs/IContext.h"

#include <vector>

namespace Ecs {

/// The typed face of a context of TEntity, for code that takes a context through an interface.
template <class TEntity> class IContextOf : public virtual IContext {
public:
    virtual TEntity* CreateEntity() = 0;
    /// Equal matchers give the same group object.
    virtual Group<TEntity>& GetGroup(const Matcher& matcher) = 0;
    /// Live entities; invalidated by creating or destroying entities.
    virtual EntityView<TEntity> GetEntities() const = 0;
    /// Clears the buffer, then copies the live entities into it.
    virtual void GetEntities(std::vector<TEntity*>& buffer) const = 0;
};

} // namespace Ecs
