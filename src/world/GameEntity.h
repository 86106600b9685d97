#pragma once

#include "ecs/Entity.h"
#include "world/GameComponents.h"
#include "world/GameComponentsLookup.h"

#include <span>
#include <type_traits>

namespace Gameplay::Game::ECS {

/// An entity of the game context, with typed accessors for every component of the table.
///
/// Data component X: x() reads (absent is an error), hasX(), AddX(fields...) (present is an
/// error), ReplaceX(fields...) (adds when absent; the previous object goes back to the pool),
/// RemoveX() (absent is an error). Component objects come from the per-index pools, so a steady
/// stream of replacements allocates nothing.
///
/// Flag component F: isF() reads, isF(bool) writes; writing the current state does nothing and
/// notifies nobody. A set flag uses a pooled object, else the shared instance below.
class GameEntity : public Ecs::Entity {
public:
    // Every context of game entities has the whole table (Context<GameEntity> checks), so the
    // accessors' constant indices need no bounds check.
    static constexpr int KnownComponentCount = GameComponentsLookup::TotalComponents;
    // ... and registers the table's classes (checked once, when the context is made), so a
    // replacement needs no class check.
    static constexpr std::span<const Ecs::ComponentType> KnownComponentTypes =
        GameComponentsLookup::componentTypes;

    // The game context registers every class of the table, so reads skip the class check.
#define ROACH_ACCESSORS_DATA1(kind, Name, accessor, Class, FullName, T1, F1, P1)                             \
    const Class& accessor() const {                                                                          \
        return GetRegisteredInRange<Class>(GameComponentsLookup::Name);                                      \
    }                                                                                                        \
    bool has##Name() const {                                                                                 \
        return HasComponentInRange(GameComponentsLookup::Name);                                              \
    }                                                                                                        \
    void Add##Name(const std::type_identity_t<T1>& P1) {                                                     \
        AddWith<Class>(GameComponentsLookup::Name, [&](Class& c) { c.F1 = P1; });                            \
    }                                                                                                        \
    [[gnu::always_inline]] void Replace##Name(const std::type_identity_t<T1>& P1) {                          \
        ReplaceWithKnown<Class>(GameComponentsLookup::Name, [&](Class& c) { c.F1 = P1; });                   \
    }                                                                                                        \
    void Remove##Name() {                                                                                    \
        RemoveComponent(GameComponentsLookup::Name);                                                         \
    }

#define ROACH_ACCESSORS_DATA2(kind, Name, accessor, Class, FullName, T1, F1, P1, T2, F2, P2)                 \
    const Class& accessor() const {                                                                          \
        return GetRegisteredInRange<Class>(GameComponentsLookup::Name);                                      \
    }                                                                                                        \
    bool has##Name() const {                                                                                 \
        return HasComponentInRange(GameComponentsLookup::Name);                                              \
    }                                                                                                        \
    void Add##Name(const std::type_identity_t<T1>& P1, const std::type_identity_t<T2>& P2) {                 \
        AddWith<Class>(GameComponentsLookup::Name, [&](Class& c) {                                           \
            c.F1 = P1;                                                                                       \
            c.F2 = P2;                                                                                       \
        });                                                                                                  \
    }                                                                                                        \
    [[gnu::always_inline]] void Replace##Name(const std::type_identity_t<T1>& P1,                            \
                                              const std::type_identity_t<T2>& P2) {                          \
        ReplaceWithKnown<Class>(GameComponentsLookup::Name, [&](Class& c) {                                  \
            c.F1 = P1;                                                                                       \
            c.F2 = P2;                                                                                       \
        });                                                                                                  \
    }                                                                                                        \
    void Remove##Name() {                                                                                    \
        RemoveComponent(GameComponentsLookup::Name);                                                         \
    }

#define ROACH_ACCESSORS_DATA4(kind, Name, accessor, Class, FullName, T1, F1, P1, T2, F2, P2, T3, F3, P3, T4, \
                              F4, P4)                                                                        \
    const Class& accessor() const {                                                                          \
        return GetRegisteredInRange<Class>(GameComponentsLookup::Name);                                      \
    }                                                                                                        \
    bool has##Name() const {                                                                                 \
        return HasComponentInRange(GameComponentsLookup::Name);                                              \
    }                                                                                                        \
    void Add##Name(const std::type_identity_t<T1>& P1, const std::type_identity_t<T2>& P2,                   \
                   const std::type_identity_t<T3>& P3, const std::type_identity_t<T4>& P4) {                 \
        AddWith<Class>(GameComponentsLookup::Name, [&](Class& c) {                                           \
            c.F1 = P1;                                                                                       \
            c.F2 = P2;                                                                                       \
            c.F3 = P3;                                                                                       \
            c.F4 = P4;                                                                                       \
        });                                                                                                  \
    }                                                                                                        \
    [[gnu::always_inline]] void Replace##Name(                                                               \
        const std::type_identity_t<T1>& P1, const std::type_identity_t<T2>& P2,                              \
        const std::type_identity_t<T3>& P3, const std::type_identity_t<T4>& P4) {                            \
        ReplaceWithKnown<Class>(GameComponentsLookup::Name, [&](Class& c) {                                  \
            c.F1 = P1;                                                                                       \
            c.F2 = P2;                                                                                       \
            c.F3 = P3;                                                                                       \
            c.F4 = P4;                                                                                       \
        });                                                                                                  \
    }                                                                                                        \
    void Remove##Name() {                                                                                    \
        RemoveComponent(GameComponentsLookup::Name);                                                         \
    }

#define ROACH_ACCESSORS_FLAG(kind, Name, accessor, Class, FullName, shared)                                  \
    static inline Class shared;                                                                              \
    bool accessor() const {                                                                                  \
        return HasComponentInRange(GameComponentsLookup::Name);                                              \
    }                                                                                                        \
    void accessor(bool value) {                                                                              \
        SetFlag(GameComponentsLookup::Name, value, shared);                                                  \
    }

    ROACH_GAME_COMPONENTS(ROACH_ACCESSORS_DATA1, ROACH_ACCESSORS_DATA2, ROACH_ACCESSORS_DATA4,
                          ROACH_ACCESSORS_FLAG)

#undef ROACH_ACCESSORS_DATA1
#undef ROACH_ACCESSORS_DATA2
#undef ROACH_ACCESSORS_DATA4
#undef ROACH_ACCESSORS_FLAG

    // Listener-list accessors of DirectionListener.

    /// Appends `value` to the entity's list (a new list when it has none) and replaces the
    /// component with it. The same listener appended twice is told twice.
    void AddDirectionListener(IDirectionListener* value);
    /// Removes the first occurrence of `value` (the entity must have the component). With
    /// `removeComponentWhenEmpty` and nothing left the component goes; otherwise the list is
    /// replaced, empty or not.
    void RemoveDirectionListener(IDirectionListener* value, bool removeComponentWhenEmpty);
};

} // namespace Gameplay::Game::ECS
