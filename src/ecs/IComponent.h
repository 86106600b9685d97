#pragma once

#include <string_view>
#include <typeinfo>

namespace Ecs {

/// Base of every component: a plain record with public fields. Component objects are recycled
/// through the context's per-index pools, so a component must not rely on its constructor
/// running before each use: whoever adds one overwrites every field first.
class IComponent {
public:
    virtual ~IComponent() = default;

protected:
    IComponent() = default;
    IComponent(const IComponent&) = default;
    IComponent& operator=(const IComponent&) = default;
};

/// What a context knows about the class of one component index: its full name (for messages),
/// its type and how to make a new object of it.
struct ComponentType {
    std::string_view FullName;
    const std::type_info* Type = nullptr;
    IComponent* (*Create)() = nullptr;

    template <class T> static constexpr ComponentType Of(std::string_view fullName) {
        return ComponentType{fullName, &typeid(T), []() -> IComponent* { return new T(); }};
    }
};

} // namespace Ecs
