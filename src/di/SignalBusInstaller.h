#pragma once

#include "di/DiContainer.h"
#include "di/Installer.h"
#include "di/SignalBus.h"

namespace Di {

/// Binds one SignalBus for the container (a scene's bus lives and dies with the scene).
class SignalBusInstaller : public Installer {
public:
    static void Install(DiContainer& container) { container.Bind<SignalBus>().AsSingle(); }
    void InstallBindings(DiContainer& container) override { Install(container); }
};

/// Declares T on the container's bus (installed locally or in a parent).
template <class T> void DeclareSignal(DiContainer& container) {
    container.Resolve<SignalBus>().DeclareSignal<T>();
}

} // namespace Di
