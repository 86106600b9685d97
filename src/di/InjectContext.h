#pragma once

#include <string_view>
#include <typeinfo>

namespace Di {

class DiContainer;

/// What a factory binding is told about the request it serves.
class InjectContext {
public:
    InjectContext(DiContainer& container, const std::type_info& contract, std::string_view id,
                  const std::type_info* requester)
        : _container(container), _contract(contract), _id(id), _requester(requester) {}

    /// The container that owns the binding; resolve further dependencies from it.
    DiContainer& Container() const { return _container; }
    /// The contract type that was asked for.
    const std::type_info& Contract() const { return _contract; }
    /// The id the request used (empty for none). Valid only during the factory call.
    std::string_view Id() const { return _id; }
    /// The type under construction whose dependency this is, or null for a direct request.
    const std::type_info* Requester() const { return _requester; }

private:
    DiContainer& _container;
    const std::type_info& _contract;
    std::string_view _id;
    const std::type_info* _requester;
};

} // namespace Di
