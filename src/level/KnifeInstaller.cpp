/*
 * Binds the knife pool in the container, with _poolSize as its initial size and the prefab "Knife"
 * as its source.
 */
#include "level/KnifeInstaller.h"

#include "di/MonoMemoryPool.h"
#include "engine/Prefab.h"
#include "level/KnifeView.h"

namespace Gameplay::Game::View {

void KnifeInstaller::InstallBindings(Di::DiContainer& container) {
    Di::BindMemoryPool<KnifeView::Pool>(container).WithInitialSize(_poolSize).FromPrefab(
        Engine::Prefab::Named("Knife"));
}

} // namespace Gameplay::Game::View
