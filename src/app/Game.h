#pragma once

#include "app/GameOptions.h"
#include "di/InstallerRegistry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Engine {
class Scene;
class PreferencesStore;
class Renderer;
class AudioDevice;
class UiRenderer;
} // namespace Engine

namespace Tween {
class Manager;
}

namespace App {

class Backend;
class SceneManager;

/// The frame loop. One frame:
///   fixed physics steps that are due (physics-step tickables, then the physics world
///   and its contact callbacks) -> input poll -> Update of components, then the
///   containers' tickables -> routines -> tweens -> LateUpdate and late tickables ->
///   render (headless: only the screenshot's frame, or with --render) -> end of frame (deferred destruction,
///   preferences flush, scene switches).
/// Headless runs use 1/60 s frames and one physics step per frame.
class Game {
public:
    explicit Game(const GameOptions& options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Runs until the window closes or --frames is reached. Returns the exit code (1 when
    /// the screenshot could not be written).
    int Run();
    /// One frame. Returns false once the game should stop.
    bool Frame();
    /// Ends the run after the current frame.
    void Quit() { _quit = true; }

    SceneManager& Scenes() { return *_scenes; }
    Backend& Platform() { return *_backend; }
    Engine::PreferencesStore& Preferences() { return *_preferences; }
    Tween::Manager& Tweens() { return *_tweens; }
    Engine::Renderer& Drawing() { return *_renderer; }
    std::uint64_t FramesRun() const { return _framesRun; }
    /// Frames drawn so far: all of them in a window, few headless.
    std::uint64_t FramesDrawn() const { return _framesDrawn; }
    const GameOptions& Options() const { return _options; }

    /// Called at the end of every frame with the frame number (1-based); tests and the
    /// replay driver use it.
    void OnFrameEnd(std::function<void(std::uint64_t)> hook) { _frameEndHooks.push_back(std::move(hook)); }
    /// Called before the components' Update of each frame (scripted input goes here).
    void OnFrameStart(std::function<void(std::uint64_t)> hook) {
        _frameStartHooks.push_back(std::move(hook));
    }

    /// The whole program: set-up from options, Run, clean exit code. Catches what the
    /// frame loop lets through and reports it.
    static int Main(const GameOptions& options);

private:
    void FixedSteps(float scaledDt);
    void Render();
    bool DrawsEveryFrame() const;
    /// Keeps the window's size, place and full-screen state for the next run.
    void SaveDisplaySettings();

    GameOptions _options;
    Di::InstallerRegistry _installers;
    std::unique_ptr<Engine::PreferencesStore> _preferences;
    std::unique_ptr<Tween::Manager> _tweens; ///< one for the run: some sequences outlive scenes
    std::unique_ptr<Backend> _backend;
    std::unique_ptr<Engine::Renderer> _renderer;
    std::unique_ptr<Engine::UiRenderer> _ui;
    std::unique_ptr<Engine::AudioDevice> _audio;
    std::unique_ptr<SceneManager> _scenes;
    double _fixedAccumulator = 0;
    std::uint64_t _framesRun = 0;
    std::uint64_t _framesDrawn = 0;
    bool _quit = false;
    bool _screenshotFailed = false;
    bool _displayDirty = false;
    std::vector<std::function<void(std::uint64_t)>> _frameEndHooks;
    std::vector<std::function<void(std::uint64_t)>> _frameStartHooks;
};

} // namespace App
