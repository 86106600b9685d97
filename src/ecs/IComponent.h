#pragma once

#include <cstddef>
#include <new>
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
/// its type and how to make a new object of it, on the heap (Create) or in storage the context
/// provides (Size / Align / Construct: the context keeps each index's objects side by side).
struct ComponentType {
    std::string_view FullName;
    const std::type_info* Type = nullptr;
    IComponent* (*Create)() = nullptr;
    std::size_t Size = 0;
    std::size_t Align = 0;
    IComponent* (*Construct)(void* where) = nullptr;

    template <class T> static constexpr ComponentType Of(std::string_view fullName) {
        return ComponentType{
            fullName,  &typeid(T), []() -> IComponent* { return new T(); },
            sizeof(T), alignof(T), [](void* where) -> IComponent* { return ::new (where) T(); }};
    }
};

} // namespace Ecs
