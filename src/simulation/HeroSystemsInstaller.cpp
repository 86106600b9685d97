/*
 * Binds the shared contexts and registers the hero's systems in their running order.
 * InstallHeroSystems puts the configuration and clean-up systems in the common group and the
 * others in the update group. The two feature lists go through InstallUpdateFeature, because they
 * are built from the Contexts holder, which BindSharedContexts supplies.
 */
#include "simulation/HeroSystemsInstaller.h"

#include "ecs/IContext.h"
#include "ecs/IContextOf.h"
#include "ecs/IContexts.h"
#include "simulation/AnimationMoveSystem.h"
#include "simulation/AnimationOnGroundSystem.h"
#include "simulation/CheckPlayerOnGroundSystem.h"
#include "simulation/CleanupSystem.h"
#include "simulation/CrouchSystem.h"
#include "simulation/DetectPlayerJumpPressedSystem.h"
#include "simulation/DetectWallOnHeadSystem.h"
#include "simulation/EndGameSystem.h"
#include "simulation/IceSystem.h"
#include "simulation/InitGameConfigSystem.h"
#include "simulation/InputSystem.h"
#include "simulation/JumpSystem.h"
#include "simulation/PlayerMovementSystem.h"
#include "simulation/SetInitialPositionSystem.h"
#include "simulation/ViewSystem.h"
#include "world/Contexts.h"
#include "world/GameCleanupSystems.h"
#include "world/GameEventSystems.h"

namespace Gameplay::Game::Installers {

using namespace Gameplay::Game::ECS;

void HeroSystemsInstaller::BindSharedContexts(Di::DiContainer& container) {
    // The game and input contexts are bound by their address inside the holder, so they are valid
    // only while the holder lives; the holder itself is bound through its shared handle.
    const std::shared_ptr<Contexts>& contexts = Contexts::sharedHandle();
    container.BindInterfacesAndSelfTo<GameContext, IGameContext, Ecs::IContextOf<GameEntity>, Ecs::IContext>()
        .FromInstance(&contexts->game());
    container.BindInterfacesAndSelfTo<InputContext, IInputContext>().FromInstance(&contexts->input());
    container.BindInterfacesAndSelfTo<Contexts, Ecs::IContexts>().FromInstance(contexts);
}

// The feature lists are made from the context holder by their constructor.
template <class TFeature> void HeroSystemsInstaller::InstallUpdateFeature(Di::DiContainer& container) {
    // The lambda resolves Contexts when it runs, not at registration, so the holder must be bound
    // by the time the system is first built.
    container.Bind<Ecs::ISystem>()
        .WithId(UpdateSystemsId())
        .FromFactory([](Di::DiContainer& c) { return std::make_shared<TFeature>(c.Resolve<Contexts>()); })
        .AsSingle();
}

void HeroSystemsInstaller::InstallHeroSystems(Di::DiContainer& container) {
    InstallCommonSystem<InitGameConfigSystem>(container);
    InstallUpdateSystem<SetInitialPositionSystem>(container);
    InstallUpdateSystem<ViewSystem>(container);
    // Sets JumpSpeed before JumpSystem reads it, so a strengthen control first held in this frame
    // already launches the jump at 14 instead of 8.
    InstallUpdateSystem<InputSystem>(container);
    InstallUpdateSystem<AnimationMoveSystem>(container);
    InstallUpdateSystem<AnimationOnGroundSystem>(container);
    InstallUpdateSystem<DetectPlayerJumpPressedSystem>(container);
    InstallUpdateSystem<PlayerMovementSystem>(container);
    InstallUpdateSystem<JumpSystem>(container);
    InstallUpdateSystem<CrouchSystem>(container);
    InstallUpdateSystem<CheckPlayerOnGroundSystem>(container);
    InstallUpdateSystem<DetectWallOnHeadSystem>(container);
    InstallUpdateSystem<EndGameSystem>(container);
    InstallUpdateSystem<IceSystem>(container);
    // The game context is shared between scenes: without this system the next scene would start
    // with the old entities, including the previous GameConfig.
    InstallCommonSystem<CleanupSystem>(container);
    InstallUpdateFeature<GameEventSystems>(container);
    InstallUpdateFeature<GameCleanupSystems>(container);
}

} // namespace Gameplay::Game::Installers
