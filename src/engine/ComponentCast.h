#pragma once

#include "engine/Component.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace Engine {

/// dynamic_cast<T*>(c), remembered per concrete type. The UI asks every object
/// "are you a Canvas / a Graphic / a RectTransform?" many times a frame, and each
/// failing dynamic_cast walks the class tree comparing type names as strings; a
/// concrete type's answer never changes, so it is worked out once and kept as the
/// offset of its T part (the same for every object of that type). A small table per
/// T and thread, no heap: when it is full the cast is simply done the slow way.
template <class T> T* ComponentCast(Component* c) {
    if (!c)
        return nullptr;
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0; ///< of the T part from the Component part; kNotT if none
    };
    constexpr std::ptrdiff_t kNotT = PTRDIFF_MIN;
    // Room for every concrete component type of a scene (a level has well over a hundred):
    // a type that finds no slot pays the slow cast on every call.
    constexpr std::size_t kSlots = 512, kProbes = 32; // 512 = 2^(64 - 55), the hash's range
    static thread_local std::array<Slot, kSlots> slots;
    const std::type_info* type = &typeid(*c);
    // type_info objects sit close together in the binary: mix the bits before taking a slot.
    const std::size_t home =
        static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(type) * 0x9E3779B97F4A7C15ull) >> 55);
    for (std::size_t i = 0; i < kProbes; ++i) {
        Slot& s = slots[(home + i) % kSlots];
        if (s.type == type)
            return s.offset == kNotT ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + s.offset);
        if (!s.type) {
            T* t = dynamic_cast<T*>(c);
            s.type = type;
            s.offset = t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : kNotT;
            return t;
        }
    }
    return dynamic_cast<T*>(c);
}

template <class T> const T* ComponentCast(const Component* c) {
    return ComponentCast<T>(const_cast<Component*>(c));
}

} // namespace Engine
