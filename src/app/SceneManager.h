#pragma once

#include "di/ISceneManager.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace Engine {
class Scene;
class SceneFile;
} // namespace Engine

namespace Di {
class DiContainer;
class InstallerRegistry;
class ProjectContext;
class SceneContext;
} // namespace Di

namespace App {

/// The scene asked for on the command line is not in the scene list.
class UnknownSceneError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

/// Keeps the project-wide scene and container alive for the run and one current scene
/// with its own container (child of the project's). The scene list, the project's
/// installers and its persistent objects come from content/scenes.json:
///
///     { "version": 1, "project": { "installers": ["ContextInstaller"], "objects": [] },
///       "scenes": ["Start", "Menu", "Game", "Title"] }
///
/// Scene NAME is content/scenes/NAME.json. A scene starts in this order: its objects are
/// created (wake-ups held) -> extra bindings -> the installers its file names, then the
/// installer components on its objects -> container roots built -> objects injected in
/// hierarchy order -> Awake -> Initialize -> Start with the first frame.
class SceneManager final : public Di::ISceneManager {
public:
    /// `installers` maps the names scene files give to installers; it must outlive this.
    SceneManager(const Di::InstallerRegistry& installers, const std::filesystem::path& listFile);
    ~SceneManager() override;

    /// Builds the project scope and opens the first scene (by name; empty for the first of
    /// the list) at once. Throws UnknownSceneError for a name not in the list and
    /// Engine::ContentError for bad files.
    /// `projectExtra` adds engine services (the preferences store...) to the project
    /// container before its installers run.
    void Start(const std::string& firstScene, Di::ExtraBindings extra = {},
               Di::ExtraBindings projectExtra = {});

    std::shared_ptr<Di::SceneLoadOperation> LoadSceneAsync(int index, Di::ExtraBindings extra = {}) override;
    int SceneCount() const override { return static_cast<int>(_names.size()); }
    int CurrentSceneIndex() const override { return _currentIndex; }
    int IndexOf(const std::string& name) const override;
    const std::vector<std::string>& SceneNames() const { return _names; }

    /// The project scene first, then the current scene.
    std::vector<Engine::Scene*> ActiveScenes() const;
    /// The same into `scenes` (cleared first): the frame loop's, allocation-free.
    void ActiveScenes(std::vector<Engine::Scene*>& scenes) const;
    Engine::Scene* CurrentScene() const;
    Di::DiContainer* CurrentContainer() const;
    Di::DiContainer& ProjectContainer() const;

    /// Called after each scene (the first one included) has started.
    using SceneOpened = std::function<void(Engine::Scene&, Di::DiContainer&)>;
    void OnSceneOpened(SceneOpened hook) { _openedHooks.push_back(std::move(hook)); }

    // Frame phases (the frame loop calls them).
    void FixedTick();
    void Tick();
    void LateTick();
    /// Advances a pending load and, when allowed, switches scenes. Called after the
    /// frame's deferred destruction.
    void EndFrame();

private:
    struct Loaded;
    void Open(int index, std::shared_ptr<const Engine::SceneFile> file, Di::ExtraBindings extra);
    void Close();

    const Di::InstallerRegistry& _installers;
    std::vector<std::string> _names;
    std::shared_ptr<const Engine::SceneFile> _projectFile;
    std::unique_ptr<Di::ProjectContext> _project;
    std::unique_ptr<Loaded> _current;
    int _currentIndex = -1;

    struct Pending {
        int index;
        Di::ExtraBindings extra;
        std::shared_ptr<Di::SceneLoadOperation> op;
        std::shared_ptr<const Engine::SceneFile> file;
        int framesWaited = 0;
    };
    std::unique_ptr<Pending> _pending;
    std::vector<SceneOpened> _openedHooks;
};

} // namespace App
