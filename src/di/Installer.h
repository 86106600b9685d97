#pragma once

namespace Di {

class DiContainer;

/// Adds bindings to a container. A scene context runs its installers in the order it was
/// given them, once per scene start, before any object of the scene is injected; an
/// installer that is also a component (ComponentInstaller) is injected just before its
/// InstallBindings, so it can use what the installers before it (and the project) bound.
class Installer {
public:
    virtual ~Installer() = default;
    virtual void InstallBindings(DiContainer& container) = 0;
};

} // namespace Di
