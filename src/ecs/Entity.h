#pragma once

#include "ecs/ContextBase.h"
#include "ecs/EcsException.h"
#include "ecs/IComponent.h"
#include "ecs/Matcher.h"

#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <typeinfo>
#include <vector>

namespace Ecs {

/// An entity: up to totalComponents() component objects, one slot per component index, and a
/// creation index unique within its context until the context is reset.
///
/// Entities belong to their context, which makes, recycles and frees them; never delete one.
/// A destroyed entity is reused by a later CreateEntity() once no group, collector or system
/// holds it any more (see Retain / Release).
///
/// Component objects passed to AddComponent / ReplaceComponent come from CreateComponent<T>() or
/// are shared field-less instances that outlive the context (flag components); the context owns
/// the former and never frees the latter.
class Entity {
public:
    Entity() = default;
    virtual ~Entity();
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;

    int totalComponents() const { return static_cast<int>(_componentCount); }
    int creationIndex() const { return Record().creationIndex; }
    bool isEnabled() const { return _enabled; }
    ContextBase& context() const { return *Owner(); }

    /// Throws EntityAlreadyHasComponentException when the index is present.
    void AddComponent(int index, IComponent* component);
    /// Throws EntityDoesNotHaveComponentException when the index is absent.
    void RemoveComponent(int index);
    /// Adds when absent. When present, groups holding the entity see a removal, then an addition,
    /// then an update, and the previous object goes back to the pool. nullptr removes.
    void ReplaceComponent(int index, IComponent* component);
    /// Throws EntityDoesNotHaveComponentException when the index is absent.
    IComponent* GetComponent(int index) const {
        IComponent* c = SlotOrNull(index);
        if (!c)
            ThrowMissingOrBadIndex(index);
        return c;
    }
    /// The component at `index` as a T; a component of another class throws ComponentTypeException.
    template <class T> const T& Get(int index) const { return Cast<T>(GetComponent(index), index); }
    /// Get<T>() without the class check, for entity types whose context registers T as the
    /// index's class: every way into a registered index checks the class, so the check on
    /// reading would only repeat it.
    template <class T> const T& GetRegistered(int index) const {
        return static_cast<const T&>(*GetComponent(index));
    }
    bool HasComponent(int index) const { return SlotOrNull(index) != nullptr; }
    /// Reads for an entity type whose every context has at least TEntity::KnownComponentCount
    /// components (Context<TEntity> refuses fewer), at an index below that: no bounds check.
    template <class T> const T& GetRegisteredInRange(int index) const {
        IComponent* c = Slot(index);
        if (!c) [[unlikely]]
            ThrowMissing("read", index);
        return static_cast<const T&>(*c);
    }
    bool HasComponentInRange(int index) const { return Slot(index) != nullptr; }
    bool HasComponents(std::span<const int> indices) const;
    bool HasAnyComponent(std::span<const int> indices) const;
    void RemoveAllComponents();
    /// Indices of the present components, ascending; the buffer is cleared first.
    void GetComponentIndices(std::vector<int>& buffer) const;

    /// The recycled component objects of `index`, shared by every entity of the context.
    std::vector<IComponent*>& GetComponentPool(int index) const;
    /// A component object for `index`: popped from the pool, else made new (owned by the context).
    /// Its fields keep whatever an earlier user left: overwrite all of them.
    template <class T> T& CreateComponent(int index);

    /// Adds a component object for `index` filled by `fill(T&)`. The checks run before an object is
    /// taken from the pool, so a failed add loses nothing.
    template <class T, class Fill> void AddWith(int index, Fill&& fill) {
        CheckIndex(index);
        if (!_enabled)
            ThrowNotEnabled("add", index);
        if (Slot(index))
            AddComponent(index, nullptr); // throws: present
        T& component = CreateComponent<T>(index);
        fill(component);
        AddComponent(index, &component);
    }
    /// Replaces (or adds) a component object for `index` filled by `fill(T&)`.
    template <class T, class Fill> [[gnu::always_inline]] void ReplaceWith(int index, Fill&& fill) {
        CheckIndex(index);
        ReplaceWithInRange<T>(index, fill);
    }
    /// ReplaceWith() for an index known to be one of the context's (KnownComponentCount).
    template <class T, class Fill> [[gnu::always_inline]] void ReplaceWithInRange(int index, Fill&& fill) {
        if (_lanes[index].registered == &typeid(T) && ReplaceInPool<T>(index, fill)) [[likely]]
            return;
        ReplaceWithoutPool<T>(index, fill);
    }
    /// ReplaceWithInRange() for an index whose registered class is known to be T: the entity
    /// type's table says so, and Context<TEntity> checks the whole table against the context's
    /// once (KnownComponentTypes), so no call checks the class again.
    template <class T, class Fill> [[gnu::always_inline]] void ReplaceWithKnown(int index, Fill&& fill) {
        if (ReplaceInPool<T>(index, fill)) [[likely]]
            return;
        ReplaceWithoutPool<T>(index, fill);
    }
    /// Sets a flag component: a pooled object for `index` if there is one, else `shared` (an
    /// instance that outlives the context). Writing the current state does nothing.
    void SetFlag(int index, bool value, IComponent& shared) {
        if (HasComponent(index) == value)
            return;
        if (!value) {
            RemoveComponent(index);
            return;
        }
        CheckIndex(index);
        if (!_enabled)
            ThrowNotEnabled("add", index);
        auto& pool = GetComponentPool(index);
        IComponent* component = &shared;
        if (!pool.empty()) {
            component = pool.back();
            pool.pop_back();
        }
        AddComponent(index, component);
    }

    /// Removes every component (groups see each removal) and hands the entity back to its context.
    void Destroy();

    /// Ownership: an owner (group, collector, system...) that keeps the entity past the current
    /// call retains it and releases it later; the entity is not reused while retained.
    /// Listed owners and the collectors and systems holding the entity.
    int retainCount() const;
    void Retain(const void* owner) {
        if (_recordOwners && FindOwner(owner) >= 0)
            ThrowRetainedTwice();
        RetainNew(owner);
    }
    /// Retain by an owner that keeps its own record and so knows it does not hold the entity yet
    /// (groups): skips the check for a second retain.
    void RetainNew(const void* owner) {
        ContextBase::EntityRecord& r = Record();
        if (_recordOwners) {
            if (r.ownerCount == r.ownerCapacity)
                GrowOwners();
            r.owners[r.ownerCount++] = owner;
        }
        ++r.retainCount;
    }
    void Release(const void* owner) {
        ContextBase::EntityRecord& r = Record();
        if (_recordOwners) {
            const unsigned last = r.ownerCount - 1u;
            if (r.ownerCount == 0 || r.owners[last] != owner) {
                const int i = FindOwner(owner);
                if (i < 0)
                    ThrowNotRetained();
                std::copy(r.owners + i + 1, r.owners + r.ownerCount, r.owners + i);
            }
            --r.ownerCount;
        } else if (r.retainCount == 0) {
            ThrowNotRetained();
        }
        if (--r.retainCount == 0)
            LastReleased();
    }
    /// Whether `owner` holds the entity. Collectors and reactive systems hold entities without
    /// being listed as owners (see Collector); they are asked here.
    bool IsRetainedBy(const void* owner) const;

    /// "Entity_<creationIndex>(Name, Name...)"
    std::string ToString() const;

protected:
    template <class T> static const T& Cast(const IComponent* component, int index);
    /// The steady state of a value written every frame, for an index whose pool holds objects of
    /// T only: a component to replace and an object in the pool. The object is filled where it
    /// lies, on top of the pool, and changes places with the previous one, so the pool's size
    /// never moves. A destroyed entity has no components, so it never gets this far. Returns
    /// false, having done nothing, when the entity lacks the component or the pool is empty.
    template <class T, class Fill> [[gnu::always_inline]] bool ReplaceInPool(int index, Fill& fill) {
        ContextBase::Lane& lane = _lanes[index];
        IComponent*& slot = Slot(index);
        IComponent* const previous = slot;
        auto& pool = lane.pool;
        if (!previous || pool.empty()) [[unlikely]]
            return false;
        IComponent*& top = pool.back();
        T& component = static_cast<T&>(*top);
        fill(component);
        slot = &component;
        if (!lane.detour) [[likely]] {
            top = previous;
            ContextBase::TakeFirstRoute(*this, lane, &component);
            return true;
        }
        if (lane.loudGroups == 0) {
            top = previous;
            ContextBase::RouteQuietly(*this, lane, &component);
            return true;
        }
        // Handlers may take objects from the pool: it holds what it would hold otherwise.
        pool.pop_back();
        Owner()->ReplacedLoudly(*this, index, previous, &component);
        lane.pool.push_back(previous);
        return true;
    }
    /// Every other replacement: a new or pooled object, checked, filled, then put in place. The
    /// fill stays with the caller, so nothing it refers to has to leave the caller's registers.
    template <class T, class Fill> [[gnu::always_inline]] void ReplaceWithoutPool(int index, Fill& fill) {
        if (!_enabled)
            ThrowNotEnabled("replace", index);
        T& component = CreateForReplacement<T>(index);
        fill(component);
        ReplaceCheckedOutOfLine(index, &component);
    }
    template <class T> [[gnu::noinline]] T& CreateForReplacement(int index) {
        return CreateChecked<T>(index);
    }
    [[gnu::noinline]] void ReplaceCheckedOutOfLine(int index, IComponent* replacement);
    /// ReplaceComponent once index and state are checked.
    [[gnu::always_inline]] inline void ReplaceChecked(int index, IComponent* replacement);
    /// CreateComponent once the index is checked.
    template <class T> [[gnu::always_inline]] inline T& CreateChecked(int index);
    [[noreturn]] void ThrowMissing(const char* verb, int index) const;
    [[noreturn]] void ThrowNotEnabled(const char* verb, int index) const;
    [[noreturn]] static void ThrowWrongType(const IComponent* component, const std::type_info& wanted,
                                            int index);
    [[noreturn]] static void ThrowWrongClass(const std::type_info& actual, const std::type_info& wanted,
                                             int index);
    /// Throws ComponentTypeException when the context registers another class for the index.
    void CheckClass(int index, const IComponent* component) const;
    void CheckIndex(int index) const {
        if (static_cast<unsigned>(index) >= _componentCount)
            ThrowBadIndex(index);
    }
    /// The slot of a checked index.
    IComponent*& Slot(int index) { return _slots[static_cast<std::size_t>(index) * SlotStride]; }
    IComponent* Slot(int index) const { return _slots[static_cast<std::size_t>(index) * SlotStride]; }
    /// The slot's component, or nullptr when empty or when the index is not a slot.
    IComponent* SlotOrNull(int index) const {
        return static_cast<unsigned>(index) < _componentCount ? Slot(index) : nullptr;
    }
    [[noreturn]] void ThrowMissingOrBadIndex(int index) const;
    /// Keeps the mask of present components below MaskBits in step with the slots.
    void MarkPresent(int index, bool present) {
        if (static_cast<unsigned>(index) < MaskBits) {
            const std::uint64_t bit = std::uint64_t{1} << index;
            std::uint64_t& mask = Record().present;
            mask = present ? mask | bit : mask & ~bit;
        }
    }
    /// Owners mostly let go in the reverse order of taking hold, so the search starts at the end.
    int FindOwner(const void* owner) const {
        const ContextBase::EntityRecord& r = Record();
        for (const void* const* p = r.owners + r.ownerCount; p != r.owners;)
            if (*--p == owner)
                return static_cast<int>(p - r.owners);
        return -1;
    }
    void GrowOwners() { ReserveOwners(Record().ownerCapacity + 1u); }
    /// Room for `capacity` listed owners.
    void ReserveOwners(unsigned capacity);
    [[noreturn]] void ThrowBadIndex(int index) const;
    [[noreturn]] void ThrowRetainedTwice() const;
    [[noreturn]] void ThrowNotRetained() const;
    void LastReleased();
    std::string_view ComponentName(int index) const;

private:
    friend class ContextBase;
    friend class GroupBase;
    friend class Collector;

    // The component slots live in the context, one row per entity object (_slot); the entity
    // points at its row, so a read is two loads. The entity object keeps only what a change of
    // a component reads, and takes half a cache line: a sweep over many entities then streams
    // a quarter of the bytes that two lines each would cost. Its context is found through the
    // lanes; what only creation, ownership and destruction touch is the context's record of
    // the entity's row (Record()).
    // Which of the first MaskBits components are present, so removing all of them visits only
    // those rather than every column.
    static constexpr unsigned MaskBits = 64;
    // Room for this many listed owners is made at once, and doubled when it runs out.
    static constexpr unsigned FirstOwners = 4;
    // What fits the owner count and room of a record.
    static constexpr unsigned MaxOwners = 0xffff;
    ContextBase::Lane* _lanes = nullptr; // the context's, one per component index
    // The entity's first slot; the slot of index i is SlotStride * i further (ContextBase::RowOf).
    static constexpr std::size_t SlotStride = ContextBase::RowsPerBlock;
    IComponent** _slots = nullptr;
    int _slot =
        -1; // row in the columns and the records, and position in the context's list of every entity object
    std::uint16_t _componentCount = 0;
    bool _enabled : 1 = false;
    bool _recordOwners : 1 = true;
    bool _parked : 1 = false; // released by every listed owner, still held by a collector or system

    /// The context, through the lanes it shares with its entities; nullptr before the context
    /// has placed the entity.
    ContextBase* Owner() const { return _lanes ? _lanes->context : nullptr; }
    /// The context's record of the entity's row. A reference lasts until rows grow (an entity
    /// object made), so it is taken afresh after anything that may create entities.
    ContextBase::EntityRecord& Record() const { return _lanes->records[static_cast<std::size_t>(_slot)]; }
};

static_assert(sizeof(Entity) <= 32, "an entity object takes half a cache line");

template <class T> const T& Entity::Cast(const IComponent* component, int index) {
    if (typeid(*component) == typeid(T))
        return static_cast<const T&>(*component);
    if (auto* t = dynamic_cast<const T*>(component))
        return *t;
    ThrowWrongType(component, typeid(T), index);
}

inline void Entity::ReplaceChecked(int index, IComponent* replacement) {
    IComponent*& slot = Slot(index);
    IComponent* previous = slot;
    if (!previous) {
        if (replacement)
            AddComponent(index, replacement);
        return;
    }
    if (replacement == previous) {
        Owner()->ComponentReplaced(*this, index, previous, replacement);
        return;
    }
    slot = replacement;
    if (replacement) {
        Owner()->ComponentReplaced(*this, index, previous, replacement);
    } else {
        MarkPresent(index, false);
        Owner()->ComponentAddedOrRemoved(*this, index, previous);
    }
    _lanes[index].pool.push_back(previous);
}

template <class T> T& Entity::CreateComponent(int index) {
    CheckIndex(index);
    return CreateChecked<T>(index);
}

template <class T> T& Entity::CreateChecked(int index) {
    ContextBase::Lane& lane = _lanes[index];
    auto& pool = lane.pool;
    // With the index's class registered, only objects of that class ever reach its pool (Add and
    // Replace check what they are given), so one check of T covers every pooled object.
    const std::type_info* registered = lane.registered;
    if (registered) {
        if (registered != &typeid(T) && *registered != typeid(T))
            ThrowWrongClass(*registered, typeid(T), index);
        if (!pool.empty()) {
            IComponent* c = pool.back();
            pool.pop_back();
            return static_cast<T&>(*c);
        }
        return static_cast<T&>(*Owner()->NewComponent(index));
    }
    if (!pool.empty()) {
        IComponent* c = pool.back();
        if (typeid(*c) != typeid(T) && !dynamic_cast<T*>(c))
            ThrowWrongType(c, typeid(T), index);
        pool.pop_back();
        return static_cast<T&>(*c);
    }
    return static_cast<T&>(*Owner()->Adopt(new T()));
}

inline bool Matcher::Matches(const Entity& entity) const {
    for (int index : _allOf)
        if (!entity.HasComponent(index))
            return false;
    if (!_anyOf.empty()) {
        bool any = false;
        for (int index : _anyOf)
            if (entity.HasComponent(index)) {
                any = true;
                break;
            }
        if (!any)
            return false;
    }
    for (int index : _noneOf)
        if (entity.HasComponent(index))
            return false;
    return true;
}

} // namespace Ecs

// The change routing that the inline paths above call is inline too.
#include "ecs/internal/ChangeRouting.h"
