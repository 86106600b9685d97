#pragma once

#include "di/SceneContext.h"

#include <memory>

namespace Engine {
class Scene;
}

namespace Di {

/// The project-wide container and the persistent objects that outlive scene changes (the
/// sound service's object, the scene loader). Their scene ("Project") holds its wake-ups
/// until the context starts, so objects the game puts there first (from the project
/// prefab) are injected before they wake. The first SceneContext to start starts it
/// (installers, roots, injection, Awake, Initialize, as for a scene); later ones reuse it.
///
/// The frame loop runs the persistent scene's frame phases and this context's ticks beside
/// the current scene's, for the whole run. Destruction disposes the container, then
/// destroys the persistent objects, then the container.
class ProjectContext {
public:
    ProjectContext();
    ~ProjectContext();
    ProjectContext(const ProjectContext&) = delete;
    ProjectContext& operator=(const ProjectContext&) = delete;

    Engine::Scene& PersistentScene() { return *_scene; }
    DiContainer& Container() { return _context->Container(); }

    void AddInstaller(Installer& installer) { _context->AddInstaller(installer); }
    void AddInstaller(std::unique_ptr<Installer> installer) { _context->AddInstaller(std::move(installer)); }
    void AddInstallers(const InstallerRegistry& registry, const std::vector<std::string>& names) {
        _context->AddInstallers(registry, names);
    }
    /// Appends the ComponentInstallers on the persistent objects, in hierarchy order.
    void AddSceneInstallers() { _context->AddSceneInstallers(); }

    /// Starts the project once; later calls do nothing.
    void EnsureStarted();
    bool Started() const { return _context->Started(); }

    void FixedTick() { _context->FixedTick(); }
    void Tick() { _context->Tick(); }
    void LateTick() { _context->LateTick(); }
    void Dispose() { _context->Dispose(); }

private:
    std::unique_ptr<Engine::Scene> _scene;
    std::unique_ptr<SceneContext> _context;
};

} // namespace Di
