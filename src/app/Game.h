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

/// The frame loop. Frame() runs, in this order:
///   1. the frame's time: 1/60 s headless, measured (at most 0.1 s) in a window;
///   2. the fixed steps that are due, at most five: the containers' physics-step
///      tickables, then each active scene's physics world (contact callbacks run in it);
///   3. the input poll (F11, window and focus changes), then the frame-start hooks
///      (replays, tests);
///   4. the pointer's routing to UI buttons, before any Update asks whether a tap was
///      over the UI;
///   5. Start of components not started yet, then Update of the started ones;
///   6. the containers' tickables (the ECS update systems);
///   7. routines, then tweens;
///   8. LateUpdate (the follow camera), then the late tickables;
///   9. drawing (headless: only the screenshot's frame, or every frame with --render),
///      the screenshot, presenting;
///  10. end of frame: deferred destruction, the frame-end hooks, a pending scene switch,
///      the preferences flush.
/// The physics step comes before the poll, so what the input changes this frame moves
/// the bodies in the next frame's step.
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
    /// The --screenshot was saved (or tried) at its frame.
    bool ScreenshotTaken() const { return _screenshotTaken; }
    /// Draws the current frame if it was not drawn and saves it as the --screenshot.
    /// Returns false (logged) when it cannot be written.
    bool ShootNow();
    /// Draws the current frame (cameras, then UI) without presenting it.
    void Render();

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
    bool DrawsEveryFrame() const;
    /// Keeps the window's size, place and full-screen state for the next run.
    void SaveDisplaySettings();
    /// Applies what the settings panel changed (volumes, full screen) and follows F11.
    void SyncPlayerOptions();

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
    std::vector<Engine::Scene*> _active; ///< this frame's scenes, refilled without allocating
    bool _quit = false;
    bool _screenshotTaken = false;
    bool _screenshotFailed = false;
    bool _displayDirty = false;
    unsigned _optionsRevision = 0;
    bool _optionsApplied = false;
    std::vector<std::function<void(std::uint64_t)>> _frameEndHooks;
    std::vector<std::function<void(std::uint64_t)>> _frameStartHooks;
};

} // namespace App
