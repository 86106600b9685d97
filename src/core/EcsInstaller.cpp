/*
 * Binds the three system groups as single instances that are filled lazily: the first request for
 * a group computes its id and resolves the systems registered under it, so a system bound after
 * that request is not in the list.
 */
#include "core/EcsInstaller.h"

#include "di/TypeName.h"

#include <typeinfo>

namespace Varnel::Core::Installers {

std::string EcsInstaller::InstanceId() const {
    return Di::ShortTypeName(typeid(*this)) + "_" + std::to_string(GetInstanceID());
}

EcsInstaller::CommonSystems::CommonSystems(std::string id, const std::vector<Ecs::ISystem*>& systems)
    : Ecs::DebugSystems(std::move(id)) {
    // Aliasing an empty shared_ptr yields a pointer with no control block, so destroying the list
    // never deletes a system.
    for (Ecs::ISystem* system : systems)
        Add(std::shared_ptr<Ecs::ISystem>(std::shared_ptr<void>(), system));
}

Ecs::Systems& EcsInstaller::CommonSystems::Add(std::shared_ptr<Ecs::ISystem> system) {
    return Ecs::DebugSystems::Add(std::move(system));
}

namespace {

// The group's factory: a fresh id, then every system registered under it (the container makes
// them now, in registration order), then the list.
template <class Group>
void BindGroup(Di::DiContainer& container, const EcsInstaller& installer,
               std::string (EcsInstaller::*idOf)() const) {
    // The factory captures the installer by reference, so the installer must still exist when the
    // group is first resolved.
    container.BindInterfacesAndSelfTo<Group>()
        .FromFactory([&installer, idOf](Di::InjectContext& context) {
            std::string id = (installer.*idOf)();
            auto systems = context.Container().ResolveAll<Ecs::ISystem>(id);
            return std::make_shared<Group>(std::move(id), systems);
        })
        .AsSingle();
}

} // namespace

void EcsInstaller::InstallBindings(Di::DiContainer& container) {
    BindGroup<CommonSystems>(container, *this, &EcsInstaller::CommonSystemsId);
    BindGroup<UpdateSystems>(container, *this, &EcsInstaller::UpdateSystemsId);
    BindGroup<FixedUpdateSystems>(container, *this, &EcsInstaller::FixedUpdateSystemsId);
}

} // namespace Varnel::Core::Installers
