#pragma once

#include "app/DisplaySettings.h"
#include "app/Gamepads.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Surface;

namespace App {

/// There is no display to open a window on (and --headless was not asked for).
class NoDisplayError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// The platform under the frame loop: a window with a GPU-or-software renderer, or,
/// headless, SDL's dummy drivers with a software renderer drawing into a surface.
/// Both draw at a fixed logical resolution; the window letterboxes it.
class Backend {
public:
    struct Options {
        bool headless = false;
        /// A window that still steps 1/60 s a frame (paced to real time), so that what
        /// is recorded in it plays back headless frame for frame.
        bool fixedStep = false;
        int logicalWidth = 1280;
        int logicalHeight = 720;
        std::string title = "Roach Relay";
        DisplaySettings window; ///< where and how big the window opens (ignored headless)
        /// Game controllers. The game turns them off headless (scanning for devices costs
        /// start-up time); tests turn them on to drive virtual ones.
        bool gamepads = true;
    };

    /// Throws std::runtime_error with SDL's reason when the video system cannot start, and
    /// NoDisplayError when a window is asked for but there is no display to show it on.
    explicit Backend(const Options& options);
    ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    SDL_Renderer* Renderer() const { return _renderer; }
    bool Headless() const { return _options.headless; }
    int LogicalWidth() const { return _options.logicalWidth; }
    int LogicalHeight() const { return _options.logicalHeight; }

    /// Feeds this frame's events into Engine::Input. Returns false once the player
    /// closed the window. Sets FocusLost() when the window lost focus this frame.
    bool PollEvents();
    bool FocusLost() const { return _focusLost; }

    /// The window as the player left it: the windowed size and place stay remembered
    /// while in full screen, so leaving full screen restores them.
    const DisplaySettings& Window() const { return _window; }
    /// True once since the last call when the player moved, resized or toggled the window.
    Gamepads* Controllers() { return _gamepads.get(); }
    bool TakeWindowChanged() { return std::exchange(_windowChanged, false); }
    /// Desktop full screen (no mode change); F11 and Alt+Enter toggle it.
    void SetFullscreen(bool on);

    /// Seconds the frame took: 1/60 headless or with fixedStep (reproducible), measured
    /// and clamped to 0.1 s in a window (a stall must not make physics leap).
    float NextFrameSeconds();

    void Present();
    /// Writes what was drawn this frame as a PNG. Returns false (and logs) on failure.
    bool SaveScreenshot(const std::filesystem::path& path);

private:
    Options _options;
    void OnWindowEvent(int event, int data1, int data2);
    float MeasureFrameSeconds();

    SDL_Window* _sdlWindow = nullptr;
    std::unique_ptr<Gamepads> _gamepads;
    float _lastFrameSeconds = 1.0f / 60.0f;
    struct FreePixels {
        void operator()(unsigned char* p) const { std::free(p); }
    };
    std::unique_ptr<unsigned char[], FreePixels> _pixels; ///< the headless target's, freed after it
    SDL_Surface* _surface = nullptr;                      ///< headless target
    SDL_Renderer* _renderer = nullptr;
    bool _focusLost = false;
    DisplaySettings _window;
    bool _windowChanged = false;
    unsigned long long _lastCounter = 0;
    unsigned _subsystems = 0; ///< the SDL subsystems this backend started
};

} // namespace App
