#pragma once

namespace Varnel::Core::Converters {

/// An engine component that describes itself as components of an entity. It may keep the
/// entity for later use.
template <class TEntity> class IConvertToEntity {
public:
    virtual ~IConvertToEntity() = default;
    /// Adds this component's share of components; one the entity already has is the
    /// framework's error.
    virtual void Convert(TEntity* entity) = 0;
};

} // namespace Varnel::Core::Converters
