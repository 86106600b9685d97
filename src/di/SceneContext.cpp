/*
 * Starts a scene's container and takes it down again, both for ordinary scenes and for the
 * project's persistent one. Installers gather as raw pointers in one list, whoever owns them, and
 * Start walks that list before it builds roots, injects the scene and releases the wake-ups. A
 * context made with a project starts that project first, and the project runs its own scene
 * through the same Start.
 */
#include "di/SceneContext.h"

#include "di/ComponentInstaller.h"
#include "di/InstallerRegistry.h"
#include "di/ProjectContext.h"
#include "engine/Log.h"
#include "engine/Scene.h"

#include <stdexcept>

namespace Di {

SceneContext::SceneContext(Engine::Scene& scene, ProjectContext& project)
    : _scene(scene), _project(&project), _container(&project.Container()) {}

// Leaves `_project` null, so Start skips the project step; ProjectContext makes its own context
// this way.
SceneContext::SceneContext(Engine::Scene& scene, DiContainer* parent) : _scene(scene), _container(parent) {}

SceneContext::~SceneContext() {
    // Destructors are noexcept by default, so an exception leaving this one would end the program.
    try {
        _container.Dispose();
    } catch (...) {
        // Dispose has logged every failure.
    }
}

void SceneContext::AddInstaller(Installer& installer) {
    _installers.push_back(&installer);
}

void SceneContext::AddInstaller(std::unique_ptr<Installer> installer) {
    if (!installer)
        throw std::invalid_argument("SceneContext: null installer for scene '" + _scene.Name() + "'");
    // Taken before the move, which leaves `installer` null.
    _installers.push_back(installer.get());
    _ownedInstallers.push_back(std::move(installer));
}

void SceneContext::AddInstallers(const InstallerRegistry& registry, const std::vector<std::string>& names) {
    for (const std::string& name : names)
        AddInstaller(registry.Create(name));
}

void SceneContext::AddSceneInstallers() {
    for (ComponentInstaller* installer : _scene.FindObjectsOfType<ComponentInstaller>(true))
        AddInstaller(*installer);
}

void SceneContext::SetExtraBindings(std::function<void(DiContainer&)> bind) {
    _extraBindings = std::move(bind);
}

void SceneContext::Start() {
    if (_started)
        throw std::logic_error("SceneContext: scene '" + _scene.Name() + "' is started twice");
    if (!_scene.AwakeHeld())
        throw std::logic_error(
            "SceneContext: scene '" + _scene.Name() +
            "' must hold its wake-ups (Scene::HoldAwake) from before its objects are made, so "
            "they are injected before Awake");
    _started = true;
    if (_project)
        _project->EnsureStarted();
    _container.SetScene(&_scene);
    if (_extraBindings)
        _extraBindings(_container);
    // The size is read again on each pass, so an installer added by InstallBindings still runs,
    // and an index survives the vector reallocating where an iterator would not.
    for (std::size_t i = 0; i < _installers.size(); ++i) {
        Installer& installer = *_installers[i];
        if (auto* component = dynamic_cast<ComponentInstaller*>(&installer))
            _container.Inject(*component);
        installer.InstallBindings(_container);
    }
    _container.BuildRoots();
    _container.InjectScene(_scene);
    _scene.ReleaseAwake();
    _container.Initialize();
}

// ---------------------------------------------------------------------------
// ProjectContext
// ---------------------------------------------------------------------------

ProjectContext::ProjectContext() : _scene(std::make_unique<Engine::Scene>("Project")) {
    _scene->HoldAwake();
    _context = std::make_unique<SceneContext>(*_scene);
}

ProjectContext::~ProjectContext() {
    try {
        _context->Dispose();
    } catch (...) {
        // Dispose has logged every failure.
    }
    // Reset by hand because members die in reverse order of declaration, which would destroy the
    // container while the persistent objects still exist.
    _scene.reset();
    _context.reset();
}

void ProjectContext::EnsureStarted() {
    if (!_context->Started())
        _context->Start();
}

} // namespace Di
