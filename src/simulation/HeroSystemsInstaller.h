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
/// IViewService; optionally Engine::IOverlapQuery (the probes ask the current scene's
/// physics world without one).
class HeroSystemsInstaller : public Varnel::Core::Installers::EcsInstaller {
protected:
    /// Binds the shared holder's game context (as GameContext, IGameContext and its framework
    /// interfaces), its input context and the holder itself, as the existing instances.
    static void BindSharedContexts(Di::DiContainer& container);

    /// Registers the 17 systems, each single (order in the .cpp). The order is the hero's
    /// behaviour, so keep it when adding one:
    /// - the configuration entity is made in the common group, before the first frame: the
    ///   input system needs its speeds;
    /// - initial position and view come first, so every later system of the first frame
    ///   finds the player placed and drawn;
    /// - input before jump detection, movement and crouch: they act on this frame's reading;
    /// - jump detection before the jump, which consumes its signal in the same frame; the
    ///   jump after movement, so the jump frame ends straight up;
    /// - the ground and ceiling probes after them: jump detection and standing up read the
    ///   probes of the previous frame, taken on the poses of the last physics step;
    /// - the ice cap after movement and jump, so it caps what they set;
    /// - the direction events and the clean-up last: listeners hear every change of the
    ///   frame, then flagged entities go.
    /// Nothing goes in the fixed-update group: the hero is read and driven once per frame.
    void InstallHeroSystems(Di::DiContainer& container);

private:
    template <class TFeature> void InstallUpdateFeature(Di::DiContainer& container);
};

} // namespace Gameplay::Game::Installers
