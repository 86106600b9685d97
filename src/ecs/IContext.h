#pragma once

#include "ecs/ContextInfo.h"
#include "ecs/TriggerOnEvent.h"

#include <initializer_list>
#include <memory>
#include <span>

namespace Ecs {

class Collector;
class Entity;

/// What every context offers whatever its entity type.
class IContext {
public:
    virtual ~IContext() = default;

    virtual const ContextInfo& contextInfo() const = 0;
    virtual int totalComponents() const = 0;
    /// Live (not destroyed) entities.
    virtual int count() const = 0;
    /// Destroyed entities ready to be handed out again.
    virtual int reusableEntitiesCount() const = 0;
    /// Destroyed entities that an owner still holds; they are reused once released.
    virtual int retainedEntitiesCount() const = 0;
    virtual bool HasEntity(const Entity* entity) const = 0;

    virtual void DestroyAllEntities() = 0;
    virtual void ResetCreationIndex() = 0;
    /// Destroys every entity and starts the creation index again.
    virtual void Reset() = 0;
    /// Drops the subscriptions of the context's own events and of every group's events,
    /// collectors included. Groups themselves stay cached and up to date.
    virtual void RemoveAllEventHandlers() = 0;

    /// A collector gathering entities on any of the triggers. The context must outlive it.
    virtual std::unique_ptr<Collector> CreateCollector(std::initializer_list<TriggerOnEvent> triggers) = 0;
    virtual std::unique_ptr<Collector> CreateCollector(std::span<const TriggerOnEvent> triggers) = 0;
    /// Watches additions to the matcher's group.
    virtual std::unique_ptr<Collector> CreateCollector(const Matcher& matcher) = 0;
};

} // namespace Ecs
