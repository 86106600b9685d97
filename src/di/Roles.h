#pragma once

namespace Di {

/// Roles the container calls on bound single instances, each in binding order.
/// A binding takes a role when the role interface is one of its contracts
/// (BindInterfacesTo / BindInterfacesAndSelfTo add every role the type has).

/// Called once after every binding of the container is installed, before the first frame.
class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

/// Called once per frame, after the components' Update.
class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;
};

/// Called once per fixed physics step, before the physics world steps.
class IFixedTickable {
public:
    virtual ~IFixedTickable() = default;
    virtual void FixedTick() = 0;
};

/// Called after LateUpdate of the components.
class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

/// Called when the container is disposed (its scene unloads), in binding order.
class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

} // namespace Di
