#pragma once

#include "di/Installer.h"
#include "engine/Component.h"

namespace Di {

/// An installer that lives on a scene object, so a scene file can place it and give it
/// editor fields (the game scene's installer finds the scene's input pads, for example).
/// It is injected (Inject) right before InstallBindings, and not again with the scene.
class ComponentInstaller : public Engine::Component, public Installer {};

} // namespace Di
