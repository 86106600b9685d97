#pragma once

#include "core/EcsInstaller.h"

namespace Gameplay::Game::Installers {

/// Base of the installers of scenes that run the hero: it registers the hero's systems in
/// their fixed order. A derived installer binds what the systems need, registers them, then
/// runs the base binding step:
///
///     class SandboxInstaller : public HeroSystemsInstaller {
///         void InstallBindings(Di::DiContainer& c) override {
///             BindSharedContexts(c);
///             c.Bind<Input::IInputService>().To<Input::KeyboardInputService>().AsSingle();
///             c.Bind<Services::IViewService>().To<Services::GameViewService>().AsSingle();
///             InstallHeroSystems(c);
///             EcsInstaller::InstallBindings(c); // builds the groups
///         }
///     };
///
/// The systems need bound: IGameContext and Contexts (BindSharedContexts), IInputService and
/// IViewService; optionally Engine::IOverlapQuery (the probes ask the current scene's physics world
/// without one).
class HeroSystemsInstaller : public Varnel::Core::Installers::EcsInstaller {
protected:
    /// Binds the shared holder's game context (as GameContext, IGameContext and its framework
    /// interfaces), its input context and the holder itself, as the existing instances.
    static void BindSharedContexts(Di::DiContainer& container);

    /// Registers the 17 systems, each single, in this order: InitGameConfigSystem (common),
    /// SetInitialPositionSystem, ViewSystem, InputSystem, AnimationMoveSystem,
    /// AnimationOnGroundSystem, DetectPlayerJumpPressedSystem, PlayerMovementSystem, JumpSystem,
    /// CrouchSystem, CheckPlayerOnGroundSystem, DetectWallOnHeadSystem, EndGameSystem,
    /// IceSystem (update), CleanupSystem (common), GameEventSystems, GameCleanupSystems
    /// (update). Registers nothing in the fixed-update group.
    void InstallHeroSystems(Di::DiContainer& container);

private:
    template <class TFeature> void InstallUpdateFeature(Di::DiContainer& container);
};

} // namespace Gameplay::Game::Installers
