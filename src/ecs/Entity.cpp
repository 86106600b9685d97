/*
 * Carries out the entity operations that are not inline: changing component slots, listing owners
 * and building error messages. A change runs in a fixed order: the checks, the slot, the presence
 * mask, then the call to the context, so handlers already see the new state. A removed object goes
 * to its index's pool only after that call. Slots, pools and owner lists are reached through the
 * context's lanes, so changing an entity needs a context that has placed it.
 */
#include "ecs/Entity.h"

#include <algorithm>
#include <bit>

namespace Ecs {

void Entity::AddComponent(int index, IComponent* component) {
    CheckIndex(index);
    if (!_enabled)
        ThrowNotEnabled("add", index);
    IComponent*& slot = Slot(index);
    // Comes before the null check: AddWith() passes nullptr for a present component and counts on
    // this exception.
    if (slot) {
        throw EntityAlreadyHasComponentException(
            "Cannot add component '" + std::string(ComponentName(index)) + "' to " + ToString() +
                ": it is already there.",
            "Check that the entity lacks the component before adding it, or replace it instead.");
    }
    if (!component) {
        throw ComponentTypeException("Cannot add an empty component '" + std::string(ComponentName(index)) +
                                         "' to " + ToString() + ".",
                                     "Make the component with CreateComponent() first.");
    }
    CheckClass(index, component);
    slot = component;
    MarkPresent(index, true);
    Owner()->ComponentAddedOrRemoved(*this, index, component);
}

void Entity::ReplaceComponent(int index, IComponent* replacement) {
    CheckIndex(index);
    if (!_enabled)
        ThrowNotEnabled("replace", index);
    // nullptr has no class to check and means removal; if the slot is empty too, nothing happens.
    if (replacement)
        CheckClass(index, replacement);
    ReplaceChecked(index, replacement);
}

void Entity::ReplaceCheckedOutOfLine(int index, IComponent* replacement) {
    ReplaceChecked(index, replacement);
}

void Entity::CheckClass(int index, const IComponent* component) const {
    const std::type_info* registered = _lanes[index].registered;
    // The class must match exactly, and a derived one is refused: CreateChecked() casts pooled
    // objects of a registered index without looking at them. An index with no registered class
    // takes any object.
    if (registered && typeid(*component) != *registered)
        ThrowWrongType(component, *registered, index);
}

void Entity::RemoveComponent(int index) {
    CheckIndex(index);
    if (!_enabled)
        ThrowNotEnabled("remove", index);
    IComponent*& slot = Slot(index);
    if (!slot)
        ThrowMissing("remove", index);
    IComponent* previous = slot;
    slot = nullptr;
    MarkPresent(index, false);
    Owner()->ComponentAddedOrRemoved(*this, index, previous);
    // Pooled only after the handlers have run: one that creates a component for this index could
    // otherwise be given the very object it is being told about.
    _lanes[index].pool.push_back(previous);
}

// An empty list gives true here and false in HasAnyComponent(); an index outside the slots counts
// as absent.
bool Entity::HasComponents(std::span<const int> indices) const {
    return std::all_of(indices.begin(), indices.end(), [this](int i) { return HasComponent(i); });
}

bool Entity::HasAnyComponent(std::span<const int> indices) const {
    return std::any_of(indices.begin(), indices.end(), [this](int i) { return HasComponent(i); });
}

void Entity::RemoveAllComponents() {
    // In ascending order, as a scan of every index would go: a handler that adds a component
    // above the one being removed sees it removed in turn.
    for (int i = 0; i < totalComponents() && static_cast<unsigned>(i) < MaskBits; ++i) {
        const std::uint64_t above = Record().present >> i; // afresh: handlers may make entities
        if (above == 0)
            break;
        // Skips straight to the next present index: with 3 and 5 present, i goes from 0 to 3, then
        // from 4 to 5. The loop's bound of MaskBits keeps the shift below 64, the width of the
        // mask.
        i += std::countr_zero(above);
        RemoveComponent(i);
    }
    for (int i = static_cast<int>(MaskBits); i < totalComponents(); ++i)
        if (Slot(i))
            RemoveComponent(i);
}

void Entity::GetComponentIndices(std::vector<int>& buffer) const {
    buffer.clear();
    for (int i = 0; i < totalComponents(); ++i)
        if (Slot(i))
            buffer.push_back(i);
}

std::vector<IComponent*>& Entity::GetComponentPool(int index) const {
    CheckIndex(index);
    return Owner()->GetComponentPool(index);
}

void Entity::Destroy() {
    if (!_enabled) {
        throw EntityIsNotEnabledException("Cannot destroy " + ToString() + ": it is already destroyed.",
                                          "Destroy an entity once; drop pointers to it afterwards.");
    }
    Owner()->DestroyEntity(*this);
}

void Entity::ThrowRetainedTwice() const {
    throw EntityOwnershipException(ToString() + " is already retained by this owner.",
                                   "An owner retains an entity once and releases it once.");
}

void Entity::ThrowNotRetained() const {
    throw EntityOwnershipException(ToString() + " is not retained by this owner.",
                                   "Release only what the same owner retained.");
}

void Entity::LastReleased() {
    Owner()->EntityReleased(*this);
}

// Adds the holds the context tracks for collectors and systems, which Retain() does not count. An
// entity not yet placed has no record to read and gives 0.
int Entity::retainCount() const {
    return Owner() ? Record().retainCount + Owner()->QuietHoldCount(*this) : 0;
}

bool Entity::IsRetainedBy(const void* owner) const {
    return _recordOwners && (FindOwner(owner) >= 0 || Owner()->HoldsQuietly(*this, owner));
}

Entity::~Entity() = default;

void Entity::ReserveOwners(unsigned capacity) {
    ContextBase::EntityRecord& r = Record();
    if (capacity <= r.ownerCapacity)
        return;
    if (capacity > MaxOwners) {
        throw EntityOwnershipException(ToString() + " cannot list " + std::to_string(capacity) +
                                           " owners: " + std::to_string(MaxOwners) + " at most.",
                                       "Keep the context's groups and other owners of an entity fewer.");
    }
    // At least doubles the room, so repeated retains seldom copy: a first request for 1 gives 4,
    // and a full list of 4 asked for 5 gives 8. The cap keeps the result within the record's
    // 16-bit field. The record changes only once the copy is made, so a failed allocation leaves
    // it as it was.
    capacity = std::min(std::max({capacity, r.ownerCapacity * 2u, FirstOwners}), MaxOwners);
    auto* grown = new const void*[capacity];
    std::copy(r.owners, r.owners + r.ownerCount, grown);
    delete[] r.owners;
    r.owners = grown;
    r.ownerCapacity = static_cast<std::uint16_t>(capacity);
}

// GetComponent() gets the same null for an empty slot and a bad index; CheckIndex() throws for the
// latter, so what gets past it is a missing component.
void Entity::ThrowMissingOrBadIndex(int index) const {
    CheckIndex(index);
    ThrowMissing("read", index);
}

// Empty when the context's name list is too short for the index; error messages then show empty
// quotes.
std::string_view Entity::ComponentName(int index) const {
    const auto& names = Owner()->contextInfo().componentNames;
    if (index >= 0 && static_cast<std::size_t>(index) < names.size())
        return names[static_cast<std::size_t>(index)];
    return {};
}

std::string Entity::ToString() const {
    std::string out = "Entity_" + std::to_string(creationIndex()) + "(";
    bool first = true;
    for (int i = 0; i < totalComponents(); ++i) {
        if (!Slot(i))
            continue;
        if (!first)
            out += ", ";
        first = false;
        const auto name = ComponentName(i);
        // With slots 0 and 3 filled and only slot 0 named, as Position, creation index 7 gives
        // Entity_7(Position, 3).
        out += name.empty() ? std::to_string(i) : std::string(name);
    }
    return out + ")";
}

void Entity::ThrowMissing(const char* verb, int index) const {
    throw EntityDoesNotHaveComponentException(
        "Cannot " + std::string(verb) + " component '" + std::string(ComponentName(index)) + "' of " +
            ToString() + ": the entity does not have it.",
        "Check that the entity has the component before you " + std::string(verb) + " it.");
}

void Entity::ThrowNotEnabled(const char* verb, int index) const {
    throw EntityIsNotEnabledException("Cannot " + std::string(verb) + " component '" +
                                          std::string(ComponentName(index)) + "' of " + ToString() +
                                          ": the entity is destroyed.",
                                      "A destroyed entity may already be in use again; drop pointers to it "
                                      "when you destroy it.");
}

void Entity::ThrowWrongType(const IComponent* component, const std::type_info& wanted, int index) {
    throw ComponentTypeException("The component at index " + std::to_string(index) + " is a " +
                                     typeid(*component).name() + ", not a " + wanted.name() + ".",
                                 "Put only objects of the index's own component class at an index.");
}

// For a mismatch found without an object in hand: CreateChecked() compares the registered class
// with T before it touches the pool.
void Entity::ThrowWrongClass(const std::type_info& actual, const std::type_info& wanted, int index) {
    throw ComponentTypeException("The component at index " + std::to_string(index) + " is a " +
                                     actual.name() + ", not a " + wanted.name() + ".",
                                 "Use the index's own component class.");
}

// CheckIndex() compares as unsigned, so a negative index lands here as well.
void Entity::ThrowBadIndex(int index) const {
    throw ComponentTypeException("Component index " + std::to_string(index) + " is outside the " +
                                     std::to_string(totalComponents()) + " component slots of context '" +
                                     Owner()->contextInfo().name + "'.",
                                 "Use the indices of the context's own component table.");
}

} // namespace Ecs
