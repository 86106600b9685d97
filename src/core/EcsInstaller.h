#pragma once

#include "di/ComponentInstaller.h"
#include "di/DiContainer.h"
#include "di/Roles.h"
#include "ecs/DebugSystems.h"
#include "ecs/ISystem.h"

#include <string>
#include <vector>

namespace Varnel::Core::Installers {

/// Base of a scene installer that runs ECS systems inside the container. A derived installer
/// registers each system class, in order, into one of three groups, then calls
/// EcsInstaller::InstallBindings; from then on the container drives the groups: it initialises
/// each once, ticks the update group every frame and the fixed-update group every physics step,
/// and tears each down when the scene's container is disposed.
///
///     void InstallBindings(Di::DiContainer& container) override {
///         InstallUpdateSystem<InputSystem>(container);
///         InstallCommonSystem<CleanupSystem>(container);
///         EcsInstaller::InstallBindings(container);
///     }
///
/// Group membership is the binding id a system is registered under; ids are made from the
/// installer's class and instance, so two installers never share a group.
class EcsInstaller : public Di::ComponentInstaller {
public:
    /// "<most derived class>_<instance id>"; computed anew on every read.
    std::string InstanceId() const;
    std::string CommonSystemsId() const { return InstanceId() + "_common_systems"; }
    std::string UpdateSystemsId() const { return InstanceId() + "_update_systems"; }
    std::string FixedUpdateSystemsId() const { return InstanceId() + "_fixed_update_systems"; }

    /// The ordered list of one group: a diagnostic list (named, timed) whose members take part
    /// in initialisation (container's Initialize) and tear-down (container's Dispose) only.
    class CommonSystems : public Ecs::DebugSystems, public Di::IInitializable, public Di::IDisposable {
    public:
        /// The systems are owned by the container; the list only refers to them.
        CommonSystems(std::string id, const std::vector<Ecs::ISystem*>& systems);

        Ecs::Systems& Add(std::shared_ptr<Ecs::ISystem> system) override;
        /// The list's initialise step.
        void Initialize() override { Ecs::DebugSystems::Initialize(); }
        /// The list's tear-down step.
        void Dispose() override { TearDown(); }
    };

    /// Ticked every frame: the execute step, then the clean-up step.
    class UpdateSystems final : public CommonSystems, public Di::ITickable {
    public:
        using CommonSystems::CommonSystems;
        void Tick() override {
            Execute();
            Cleanup();
        }
    };

    /// Ticked every physics step: the execute step, then the clean-up step.
    class FixedUpdateSystems final : public CommonSystems, public Di::IFixedTickable {
    public:
        using CommonSystems::CommonSystems;
        void FixedTick() override {
            Execute();
            Cleanup();
        }
    };

    /// The binding step: binds the three groups, each made on first request from the systems
    /// registered under its id, in registration order (an id without systems gives an empty
    /// group).
    void InstallBindings(Di::DiContainer& container) override;

protected:
    /// Registers T (an Ecs::ISystem the container can make) as a single instance in a group.
    template <class T> void InstallCommonSystem(Di::DiContainer& container) {
        InstallSystem<T>(container, CommonSystemsId());
    }
    template <class T> void InstallUpdateSystem(Di::DiContainer& container) {
        InstallSystem<T>(container, UpdateSystemsId());
    }
    template <class T> void InstallFixedUpdateSystem(Di::DiContainer& container) {
        InstallSystem<T>(container, FixedUpdateSystemsId());
    }

private:
    template <class T> static void InstallSystem(Di::DiContainer& container, std::string id) {
        static_assert(std::is_base_of_v<Ecs::ISystem, T>, "a system must implement Ecs::ISystem");
        container.Bind<Ecs::ISystem>().WithId(std::move(id)).To<T>().AsSingle();
    }
};

} // namespace Varnel::Core::Installers
