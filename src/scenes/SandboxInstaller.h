#pragma once

#include "simulation/HeroSystemsInstaller.h"

namespace Gameplay::Sandbox {

/// The Sandbox scene's installer: the hero on a small course, driven by the keyboard, or
/// by the scene's pads when the run was started with --pads (the crew, tapped and sent
/// with the pointer, holds them). Binds the signal bus with the level-flow signals, the shared contexts,
/// the view service, the input source, the scene's sound service when it has one, and
/// the hero's systems.
class SandboxInstaller : public Game::Installers::HeroSystemsInstaller {
public:
    void InstallBindings(Di::DiContainer& container) override;
};

} // namespace Gameplay::Sandbox
