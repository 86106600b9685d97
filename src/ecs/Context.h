#pragma once

#include "ecs/Collector.h"
#include "ecs/ContextBase.h"
#include "ecs/Entity.h"
#include "ecs/Group.h"
#include "ecs/IContextOf.h"

#include <memory>
#include <new>

namespace Ecs {

/// A context of TEntity (a class derived from Entity with no state the context must reset).
template <class TEntity> class Context : public ContextBase, public virtual IContextOf<TEntity> {
public:
    /// `entityFactory` makes a new TEntity when no destroyed one can be reused; by default the
    /// context builds it in its own line-aligned chunks.
    Context(int totalComponents, int startCreationIndex, ContextInfo info, bool recordOwners = true,
            EntityFactory entityFactory = {})
        : ContextBase(totalComponents, startCreationIndex, std::move(info), recordOwners,
                      std::move(entityFactory), &MakeGroup,
                      EntityLayout{sizeof(TEntity), alignof(TEntity),
                                   [](void* at) -> Entity* { return new (at) TEntity(); }}) {
        if constexpr (requires { TEntity::KnownComponentCount; })
            if (totalComponents < TEntity::KnownComponentCount)
                ThrowTooFewComponents(totalComponents, TEntity::KnownComponentCount);
        if constexpr (requires { TEntity::KnownComponentTypes; })
            CheckRegisteredTypes(TEntity::KnownComponentTypes);
    }

    TEntity* CreateEntity() override { return static_cast<TEntity*>(CreateEntityBase()); }
    Group<TEntity>& GetGroup(const Matcher& matcher) override {
        return static_cast<Group<TEntity>&>(GetGroupBase(matcher));
    }
    EntityView<TEntity> GetEntities() const override { return EntityView<TEntity>(entitiesBase()); }
    void GetEntities(std::vector<TEntity*>& buffer) const override {
        buffer.clear();
        for (TEntity* e : GetEntities())
            buffer.push_back(e);
    }

private:
    static std::unique_ptr<GroupBase> MakeGroup(ContextBase& context, const Matcher& matcher) {
        return std::make_unique<Group<TEntity>>(context, matcher);
    }
};

} // namespace Ecs
