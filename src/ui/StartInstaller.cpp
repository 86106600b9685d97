#include "ui/StartInstaller.h"

#include "di/DiContainer.h"
#include "services/SoundService.h"

namespace Gameplay::Start {

void StartInstaller::InstallBindings(Di::DiContainer& container) {
    container.Resolve<Common::SoundService>().Play(Common::SoundEffect::BackgroundMenu, 0.05f, true);
}

} // namespace Gameplay::Start
