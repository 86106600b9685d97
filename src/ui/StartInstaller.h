#pragma once

#include "di/Installer.h"

namespace Gameplay::Start {

/// The start scene's installer: the menu music (it goes on into the menu without a
/// restart) and the pool of start-screen cockroaches, thirty of them made up front.
class StartInstaller : public Di::Installer {
public:
    void InstallBindings(Di::DiContainer& container) override;
};

} // namespace Gameplay::Start
