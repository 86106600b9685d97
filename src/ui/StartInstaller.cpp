/*
 * Starts the background track and binds the pool that the start button resolves, filling it with
 * Tarak::PoolSize instances of the "Tarak" prefab.
 */
#include "ui/StartInstaller.h"

#include "di/DiContainer.h"
#include "di/MonoMemoryPool.h"
#include "engine/Prefab.h"
#include "services/SoundService.h"
#include "ui/Tarak.h"

namespace Gameplay::Start {

void StartInstaller::InstallBindings(Di::DiContainer& container) {
    container.Resolve<Common::SoundService>().Play(Common::SoundEffect::BackgroundMenu, 0.05f, true);
    Di::BindMemoryPool<Tarak::Pool>(container)
        .WithInitialSize(Tarak::PoolSize)
        .FromPrefab(Engine::Prefab::Named("Tarak"));
}

} // namespace Gameplay::Start
