#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Di {

class DiContainer;

/// A scene change in progress. The next scene is read in the background of the frames
/// that follow; Progress() stops at 0.9 until AllowActivation(true), and the switch
/// then happens at the end of a frame (never under a loop that iterates the scene).
class SceneLoadOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    bool ActivationAllowed() const { return _allowActivation; }
    void AllowActivation(bool allow) { _allowActivation = allow; }
    /// Set when the scene could not be loaded: a file that cannot be read keeps the old
    /// scene; a scene that fails while starting is replaced by the first scene of the list.
    const std::string& Error() const { return _error; }

    // Driven by the scene manager.
    void SetProgress(float p) { _progress = p; }
    void Finish() {
        _progress = 1;
        _done = true;
    }
    void Fail(std::string error) {
        _error = std::move(error);
        _done = true;
    }

private:
    float _progress = 0;
    bool _done = false;
    bool _allowActivation = true;
    std::string _error;
};

/// Bindings to add to the new scene's container before its installers run (the level
/// number, for instance).
using ExtraBindings = std::function<void(DiContainer&)>;

/// Scenes by index in the scene list (content/scenes.json). Bound in the project-wide
/// container; the game's scene loader drives it.
class ISceneManager {
public:
    virtual ~ISceneManager() = default;
    /// Starts loading scene `index` to replace the current one. A load already pending is
    /// replaced. An index outside the list fails the operation (the current scene stays).
    virtual std::shared_ptr<SceneLoadOperation> LoadSceneAsync(int index, ExtraBindings extra = {}) = 0;
    virtual int SceneCount() const = 0;
    virtual int CurrentSceneIndex() const = 0;
    /// Index of the scene named `name`, or -1.
    virtual int IndexOf(const std::string& name) const = 0;
};

} // namespace Di
