#pragma once

#include "core/EntityConverter.h"
#include "di/DiContainer.h"
#include "ecs/IContextOf.h"
#include "engine/Component.h"

namespace Varnel::Core::Converters {

/// The marker that turns its scene object into an entity: when the container injects it, it
/// creates one entity in the context bound for TEntity and lets the object's converters fill
/// it. It keeps no reference to the entity; deactivating or destroying the object leaves the
/// entity alone. A second marker on the object makes a second entity.
template <class TEntity> class ConvertToEntity : public Engine::Component {
public:
    void Inject(Di::DiContainer& container) override { container.Invoke(*this, &ConvertToEntity::Construct); }

    void Construct(Ecs::IContextOf<TEntity>& context) {
        TEntity* entity = context.CreateEntity();
        EntityConverter::Convert(gameObject(), entity);
    }

protected:
    ConvertToEntity() = default;
};

} // namespace Varnel::Core::Converters
