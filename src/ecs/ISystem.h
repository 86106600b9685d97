#pragma once

namespace Ecs {

class Collector;

/// Base of every system. A system takes part in the steps of a system list by the kinds below
/// that it implements; a system list itself implements all four.
class ISystem {
public:
    virtual ~ISystem() = default;
};

/// Runs once, in the list's initialise step.
class IInitializeSystem : public virtual ISystem {
public:
    virtual void Initialize() = 0;
};

/// Runs in every execute step.
class IExecuteSystem : public virtual ISystem {
public:
    virtual void Execute() = 0;
};

/// Runs in every clean-up step (after the execute step of the same tick).
class ICleanupSystem : public virtual ISystem {
public:
    virtual void Cleanup() = 0;
};

/// Runs once, in the list's tear-down step.
class ITearDownSystem : public virtual ISystem {
public:
    virtual void TearDown() = 0;
};

/// An execute system driven by a collector.
class IReactiveSystem : public IExecuteSystem {
public:
    virtual void Activate() = 0;
    /// Stops collecting and drops what was collected.
    virtual void Deactivate() = 0;
    virtual void Clear() = 0;
    /// The collector whose entities the system acts on, when an empty one means the run has
    /// nothing to do: a system list then skips the call. nullptr: always called.
    virtual const Collector* WorkCollector() const { return nullptr; }
};

} // namespace Ecs
