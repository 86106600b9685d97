/*
 * Reads the scene list, owns the project scope for the whole run and swaps the one current scene
 * inside it. Start builds the project scope and opens the first scene at once. After that
 * LoadSceneAsync merely records a request, and EndFrame carries it out over at least two calls:
 * one reads the file, a later one tears down the old scene and opens the new. Both routes meet in
 * Open, which builds scene and container, makes them current, starts them and then tells the
 * hooks.
 */
#include "app/SceneManager.h"

#include "di/DiContainer.h"
#include "di/InstallerRegistry.h"
#include "di/ProjectContext.h"
#include "di/SceneContext.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"

namespace App {

struct SceneManager::Loaded {
    std::unique_ptr<Engine::Scene> scene;
    std::unique_ptr<Di::SceneContext> context;
    ~Loaded() {
        // Disposables run while the scene's objects still exist; then the objects go
        // (their OnDestroy may still use injected services); then the services.
        if (context) {
            // An exception leaving a destructor would end the program, so it is logged and the
            // teardown goes on.
            try {
                context->Dispose();
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            }
        }
        // Reset by hand because members are destroyed in reverse order of declaration, which would
        // take the container away before the objects.
        scene.reset();
        context.reset();
    }
};

namespace {

std::filesystem::path SceneFilePath(const std::string& name) {
    return Engine::Paths::ContentDir() / "scenes" / (name + ".json");
}

} // namespace

// A scene's position in the list is its index everywhere else. The scene files themselves are not
// read here, so a missing one shows up only when it is opened.
SceneManager::SceneManager(const Di::InstallerRegistry& installers, const std::filesystem::path& listFile)
    : _installers(installers) {
    auto doc = Engine::ReadJsonFile(listFile);
    std::string src = listFile.string();
    if (!Engine::HasVersion(doc, 1))
        throw Engine::ContentError(src + ": expected an object with \"version\": 1");
    auto scenes = doc.find("scenes");
    if (scenes == doc.end() || !scenes->is_array() || scenes->empty())
        throw Engine::ContentError(src + ": \"scenes\" must be a non-empty list of scene names");
    for (auto& s : *scenes) {
        // The name is pasted into a file path by SceneFilePath; without separators and dots,
        // "Menu" can only become scenes/Menu.json.
        if (!s.is_string() || s.get<std::string>().empty() ||
            s.get<std::string>().find_first_of("/\\.") != std::string::npos)
            throw Engine::ContentError(src + ": \"scenes\" must hold plain scene names");
        // Looks through the names gathered so far. A second copy could not be reached by name,
        // since IndexOf returns the first match.
        if (IndexOf(s.get<std::string>()) >= 0)
            throw Engine::ContentError(src + ": scene '" + s.get<std::string>() +
                                       "' is listed twice in \"scenes\"");
        _names.push_back(s.get<std::string>());
    }
    // Stays an empty object when the file has no "project", which gives a project scope with no
    // installers and no objects.
    nlohmann::json project = nlohmann::json::object();
    if (auto it = doc.find("project"); it != doc.end()) {
        if (!it->is_object())
            throw Engine::ContentError(src + ": \"project\" must be an object");
        project = *it;
    }
    // Their types are checked by the scene reader, which names this file.
    nlohmann::json projectScene = {
        {"version", 1},
        {"installers", project.contains("installers") ? project["installers"] : nlohmann::json::array()},
        {"objects", project.contains("objects") ? project["objects"] : nlohmann::json::array()}};
    // Turned back into text so that the project part goes through the same reader as a scene file.
    _projectFile = Engine::SceneFile::Parse(projectScene.dump(), src + " (project)");
}

SceneManager::~SceneManager() {
    _pending.reset();
    // Goes before the project, because its container is a child of the project's.
    _current.reset();
    _project.reset(); // disposes, then the persistent objects, then the container
}

int SceneManager::IndexOf(const std::string& name) const {
    for (std::size_t i = 0; i < _names.size(); ++i)
        if (_names[i] == name)
            return static_cast<int>(i);
    return -1;
}

void SceneManager::Start(const std::string& firstScene, Di::ExtraBindings extra,
                         Di::ExtraBindings projectExtra) {
    // Index 0 exists, as the constructor refuses an empty list.
    int index = firstScene.empty() ? 0 : IndexOf(firstScene);
    if (index < 0) {
        std::string all;
        for (auto& n : _names)
            all += (all.empty() ? "" : ", ") + n;
        throw UnknownSceneError("no scene named '" + firstScene + "' (scenes: " + all + ")");
    }
    // The project scope: built once, parent of every scene's container.
    _project = std::make_unique<Di::ProjectContext>();
    Di::DiContainer& project = _project->Container();
    // Bound ahead of the extra bindings and installers, so that these can already count on the
    // scene manager.
    project.Bind<Di::ISceneManager>().FromInstance(static_cast<Di::ISceneManager*>(this));
    if (projectExtra)
        projectExtra(project);
    // The objects must exist before AddSceneInstallers, which takes the installer components found
    // on them.
    _projectFile->Populate(_project->PersistentScene());
    _project->AddInstallers(_installers, _projectFile->Installers());
    _project->AddSceneInstallers();
    _project->EnsureStarted();

    Open(index, Engine::SceneFile::Load(SceneFilePath(_names[static_cast<std::size_t>(index)])),
         std::move(extra));
}

void SceneManager::Open(int index, std::shared_ptr<const Engine::SceneFile> file, Di::ExtraBindings extra) {
    auto loaded = std::make_unique<Loaded>();
    loaded->scene = std::make_unique<Engine::Scene>(_names[static_cast<std::size_t>(index)], index);
    // Must come before Populate: the objects' Awake has to wait until the container has injected
    // them.
    loaded->scene->HoldAwake();
    file->Populate(*loaded->scene);
    loaded->context = std::make_unique<Di::SceneContext>(*loaded->scene, *_project);
    if (extra)
        loaded->context->SetExtraBindings(std::move(extra));
    loaded->context->AddInstallers(_installers, file->Installers());
    loaded->context->AddSceneInstallers();
    // Made current before Start, so code that runs while the scene starts already sees it through
    // CurrentScene and CurrentSceneIndex. If something above throws, _current is left as it was;
    // if Start throws, the half-started scene stays current until EndFrame's handler drops it.
    _current = std::move(loaded);
    _currentIndex = index;
    _current->context->Start();
    // A hook must not call OnSceneOpened, as growing the list would invalidate this loop. An
    // exception from a hook during a switch counts as a failed load.
    for (auto& hook : _openedHooks)
        hook(*_current->scene, _current->context->Container());
}

// Does no loading itself, so it can be called in the middle of a tick without pulling the scene
// from under the caller. A bad index gives back an operation that has already failed, not an
// exception.
std::shared_ptr<Di::SceneLoadOperation> SceneManager::LoadSceneAsync(int index, Di::ExtraBindings extra) {
    auto op = std::make_shared<Di::SceneLoadOperation>();
    if (index < 0 || index >= SceneCount()) {
        Engine::Log::Error("LoadSceneAsync: no scene with index " + std::to_string(index));
        op->Fail("no scene with index " + std::to_string(index));
        return op;
    }
    // One request is kept at a time: asking for scene 2 and then scene 3 before the switch fails
    // the first operation and loads only 3. The earlier caller is told, so it does not wait
    // forever.
    if (_pending && !_pending->op->IsDone())
        _pending->op->Fail("replaced by a later scene load");
    _pending = std::make_unique<Pending>(Pending{index, std::move(extra), op, nullptr, 0});
    return op;
}

void SceneManager::EndFrame() {
    if (!_pending)
        return;
    Pending& p = *_pending;
    if (!p.file) {
        // The "background" read: one frame after the request, so callers see progress move.
        try {
            p.file = Engine::SceneFile::Load(SceneFilePath(_names[static_cast<std::size_t>(p.index)]));
        } catch (const std::exception& e) {
            Engine::Log::Error(e.what());
            p.op->Fail(e.what());
            // Nothing has been torn down yet, so the current scene simply carries on. `p` refers
            // into _pending and must not be used after this.
            _pending.reset();
            return;
        }
        p.op->SetProgress(0.9f);
        // Returns even if activation is already allowed; the switch waits for the next call.
        return;
    }
    if (!p.op->ActivationAllowed())
        return;
    // Moved out first, so that a load requested while the new scene is opening lands in an empty
    // _pending and is handled by later calls, instead of replacing the request in use here.
    auto pending = std::move(_pending);
    _current.reset(); // old scene's disposables, then its objects
    try {
        Open(pending->index, pending->file, std::move(pending->extra));
        pending->op->Finish();
    } catch (const std::exception& e) {
        Engine::Log::Exception(e);
        pending->op->Fail(e.what());
        // The old scene is gone already; the first scene of the list is the way back in.
        _current.reset();
        // When scene 0 itself failed it is not tried again, and CurrentScene stays null. An
        // exception from this second Open is not caught here and reaches the caller.
        if (pending->index != 0)
            Open(0, Engine::SceneFile::Load(SceneFilePath(_names[0])), {});
    }
}

std::vector<Engine::Scene*> SceneManager::ActiveScenes() const {
    std::vector<Engine::Scene*> scenes;
    ActiveScenes(scenes);
    return scenes;
}

void SceneManager::ActiveScenes(std::vector<Engine::Scene*>& scenes) const {
    scenes.clear();
    if (_project)
        scenes.push_back(&_project->PersistentScene());
    if (_current)
        scenes.push_back(_current->scene.get());
}

Engine::Scene* SceneManager::CurrentScene() const {
    return _current ? _current->scene.get() : nullptr;
}
Di::DiContainer* SceneManager::CurrentContainer() const {
    return _current ? &_current->context->Container() : nullptr;
}
// Has no null check, unlike CurrentContainer: valid only once Start has built the project scope.
Di::DiContainer& SceneManager::ProjectContainer() const {
    return _project->Container();
}

// The project ticks before the scene in all three phases, so scene code works with project
// services already updated for that phase.
void SceneManager::FixedTick() {
    if (_project)
        _project->FixedTick();
    if (_current)
        _current->context->FixedTick();
}

void SceneManager::Tick() {
    if (_project)
        _project->Tick();
    if (_current)
        _current->context->Tick();
}

void SceneManager::LateTick() {
    if (_project)
        _project->LateTick();
    if (_current)
        _current->context->LateTick();
}

} // namespace App
