#pragma once

#include "core/IConvertToEntity.h"
#include "engine/GameObject.h"

namespace Varnel::Core::Converters {

class EntityConverter {
public:
    /// Lets every IConvertToEntity<TEntity> on `viewGo` itself (not its children) fill `entity`,
    /// in the order the components were attached. Nothing happens without converters.
    template <class TEntity> static void Convert(Engine::GameObject& viewGo, TEntity* entity) {
        // A copy of the list: a converter may add components to the object.
        for (IConvertToEntity<TEntity>* converter : viewGo.GetComponents<IConvertToEntity<TEntity>>())
            converter->Convert(entity);
    }
};

} // namespace Varnel::Core::Converters
