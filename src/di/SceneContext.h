#pragma once

#include "di/DiContainer.h"
#include "di/Installer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Scene;
}

namespace Di {

class InstallerRegistry;
class ProjectContext;

/// Starts a scene and drives its container. Start runs, in this order:
///  1. the project context's start, once per run (its installers, roots, objects, Initialize);
///  2. the extra bindings (the scene loader's level number), then the installers in the
///     order they were added (a ComponentInstaller is injected right before it installs);
///  3. BuildRoots: non-lazy singles and every single with a role;
///  4. injection of the scene's objects in hierarchy order (objects instantiated through
///     the container during this were injected when made and are skipped);
///  5. the scene's wake-ups are released (Awake, OnEnable);
///  6. Initialize of the initialisables, in binding order.
/// Start happens before the scene's first frame; the frame loop then calls FixedTick per
/// physics step, Tick after the components' Update and LateTick after their LateUpdate.
///
/// Unloading: Dispose() first (disposables run while the scene's objects still exist), then
/// destroy the Engine::Scene (its components may still unsubscribe from scene services),
/// then this context, which owns the container and its objects.
///
/// If Start throws, the scene's wake-ups stay held; drop the scene (and this context).
class SceneContext {
public:
    /// `scene` must hold its wake-ups (Scene::HoldAwake) since before its objects were made;
    /// Start releases that one hold. Both must outlive this context.
    SceneContext(Engine::Scene& scene, ProjectContext& project);
    /// A context whose container has `parent` (or none) and no project to start.
    explicit SceneContext(Engine::Scene& scene, DiContainer* parent = nullptr);
    ~SceneContext();
    SceneContext(const SceneContext&) = delete;
    SceneContext& operator=(const SceneContext&) = delete;

    void AddInstaller(Installer& installer);
    void AddInstaller(std::unique_ptr<Installer> installer);
    /// Installers by name (a scene file's "installers" list); throws for an unknown name.
    void AddInstallers(const InstallerRegistry& registry, const std::vector<std::string>& names);
    /// Appends every ComponentInstaller on the scene's objects, in hierarchy order.
    void AddSceneInstallers();
    /// Runs before the installers.
    void SetExtraBindings(std::function<void(DiContainer&)> bind);

    /// Throws std::logic_error when started twice or when the scene's wake-ups are not held.
    void Start();
    bool Started() const { return _started; }

    void FixedTick() { _container.FixedTick(); }
    void Tick() { _container.Tick(); }
    void LateTick() { _container.LateTick(); }
    /// Idempotent; see the class comment for the unload order.
    void Dispose() { _container.Dispose(); }

    DiContainer& Container() { return _container; }
    Engine::Scene& GetScene() const { return _scene; }

private:
    Engine::Scene& _scene;
    ProjectContext* _project = nullptr;
    DiContainer _container;
    std::vector<Installer*> _installers;
    std::vector<std::unique_ptr<Installer>> _ownedInstallers;
    std::function<void(DiContainer&)> _extraBindings;
    bool _started = false;
};

} // namespace Di
