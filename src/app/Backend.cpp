/*
 * Puts SDL under the frame loop: opens a window or a memory surface, turns SDL events into
 * Engine::Input calls, measures frame time, presents and saves screenshots. The constructor builds
 * subsystems, drawing target, renderer and controllers in that order, and the destructor takes
 * them down in reverse. Each frame should call NextFrameSeconds before PollEvents, because the
 * stick-driven cursor moves by the frame length stored there. Window events and SetFullscreen keep
 * _window up to date and raise _windowChanged, which the caller collects to know when to save.
 */
#include "app/Backend.h"

#include "engine/Input.h"
#include "engine/audio/AudioDevice.h"
#include "engine/Log.h"
#include "engine/SharedLibrary.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace App {
namespace {

// The image library only writes screenshots: loaded with the first one taken.
#define ROACH_IMAGE_FUNCTIONS(X) X(IMG_SavePNG)
ROACH_LIBRARY_TABLE(ImageLibrary, "libSDL2_image-2.0.so.0", "the image library", ROACH_IMAGE_FUNCTIONS)

Engine::Key KeyFor(SDL_Scancode code, bool& known) {
    using Engine::Key;
    // Assumed true up front, so a new case needs only its return; the default alone turns it off.
    known = true;
    // Scancodes name places on the keyboard, not letters: W, A, S and D stay in the same physical
    // spot on an AZERTY layout.
    switch (code) {
    case SDL_SCANCODE_LEFT:
        return Key::Left;
    case SDL_SCANCODE_RIGHT:
        return Key::Right;
    case SDL_SCANCODE_UP:
        return Key::Up;
    case SDL_SCANCODE_DOWN:
        return Key::Down;
    case SDL_SCANCODE_A:
        return Key::A;
    case SDL_SCANCODE_D:
        return Key::D;
    case SDL_SCANCODE_W:
        return Key::W;
    case SDL_SCANCODE_S:
        return Key::S;
    case SDL_SCANCODE_E:
        return Key::E;
    case SDL_SCANCODE_Q:
        return Key::Q;
    case SDL_SCANCODE_F:
        return Key::F;
    case SDL_SCANCODE_C:
        return Key::C;
    case SDL_SCANCODE_X:
        return Key::X;
    case SDL_SCANCODE_Z:
        return Key::Z;
    case SDL_SCANCODE_R:
        return Key::R;
    case SDL_SCANCODE_P:
        return Key::P;
    case SDL_SCANCODE_SPACE:
        return Key::Space;
    case SDL_SCANCODE_RETURN:
        return Key::Return;
    case SDL_SCANCODE_ESCAPE:
        return Key::Escape;
    // Right Shift and Right Ctrl have no case and count as unknown. Shift+Tab still works with
    // either Shift, because PollEvents reads the modifier state instead of this key.
    case SDL_SCANCODE_LSHIFT:
        return Key::LeftShift;
    case SDL_SCANCODE_LCTRL:
        return Key::LeftCtrl;
    case SDL_SCANCODE_1:
        return Key::Num1;
    case SDL_SCANCODE_2:
        return Key::Num2;
    case SDL_SCANCODE_3:
        return Key::Num3;
    case SDL_SCANCODE_4:
        return Key::Num4;
    case SDL_SCANCODE_5:
        return Key::Num5;
    case SDL_SCANCODE_6:
        return Key::Num6;
    case SDL_SCANCODE_7:
        return Key::Num7;
    case SDL_SCANCODE_8:
        return Key::Num8;
    case SDL_SCANCODE_9:
        return Key::Num9;
    case SDL_SCANCODE_F1:
        return Key::F1;
    case SDL_SCANCODE_TAB:
        return Key::Tab;
    case SDL_SCANCODE_BACKSPACE:
        return Key::Backspace;
    case SDL_SCANCODE_F11:
        return Key::F11;
    // Both Alt keys share one engine key, so letting go of either one releases it.
    case SDL_SCANCODE_LALT:
    case SDL_SCANCODE_RALT:
        return Key::LeftAlt;
    default:
        // Key::Count only fills the return value here; callers must test `known` before they use
        // the key.
        known = false;
        return Key::Count;
    }
}

} // namespace

// Every failure to get a drawing target or a renderer throws, so a constructed backend has a
// non-null _renderer. Missing controllers only cost a warning.
Backend::Backend(const Options& options) : _options(options), _window(options.window) {
    if (options.headless)
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    // Headless draws into a surface of its own with the software renderer, which needs no
    // video driver: only the event queue is started. Even the dummy video driver scans the
    // machine's input devices (udev, /sys, the terminal), a good part of a headless start.
    _subsystems = options.headless ? SDL_INIT_EVENTS : SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER;
    // The same failure gets two types: with a window it is a NoDisplayError that points to
    // --headless, while headless that advice would be useless.
    if (SDL_InitSubSystem(_subsystems) != 0) {
        if (!options.headless)
            throw NoDisplayError(std::string("no display to open a window on (") + SDL_GetError() +
                                 "); run with --headless to play without a window");
        throw std::runtime_error(std::string("cannot start SDL's event queue: ") + SDL_GetError());
    }
    if (!options.headless) {
        // Without a display SDL may settle on a driver that draws nowhere: the game would run
        // unseen. Asking for one by name (SDL_VIDEODRIVER) is the player's own choice.
        const char* driver = SDL_GetCurrentVideoDriver();
        // A variable that is set but empty counts as no choice, hence the test of its first
        // character as well.
        const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
        std::string name = driver ? driver : "";
        if ((name.empty() || name == "offscreen" || name == "dummy") && !(chosen && *chosen)) {
            // A constructor that throws gets no destructor call, so the subsystems started above
            // are stopped here first.
            SDL_QuitSubSystem(_subsystems);
            throw NoDisplayError("no display to open a window on (SDL found only the '" +
                                 (name.empty() ? std::string("none") : name) +
                                 "' video driver; is DISPLAY or WAYLAND_DISPLAY set?); run with "
                                 "--headless to play without a window");
        }
    }
    if (options.headless) {
        // Zeroed pages straight from the system, untouched until drawn on: SDL would clear
        // its own allocation, a few megabytes of page faults that an undrawn run never needs.
        const auto pitch = static_cast<std::size_t>(options.logicalWidth) * 4;
        // Four bytes a pixel: 1280x720 gives a pitch of 5120 and 3,686,400 bytes. SDL only borrows
        // this block, so _pixels must outlive _surface.
        _pixels.reset(
            static_cast<unsigned char*>(std::calloc(pitch, static_cast<std::size_t>(options.logicalHeight))));
        if (_pixels)
            _surface =
                SDL_CreateRGBSurfaceWithFormatFrom(_pixels.get(), options.logicalWidth, options.logicalHeight,
                                                   32, static_cast<int>(pitch), SDL_PIXELFORMAT_ARGB8888);
        // Also catches a failed calloc, which skips the surface creation and leaves _surface null.
        if (!_surface)
            throw std::runtime_error(std::string("cannot create the screen surface: ") + SDL_GetError());
        _renderer = SDL_CreateSoftwareRenderer(_surface);
    } else {
        // Saved coordinates count only when `positioned` is set; 0,0 alone could be a real place
        // or just the default.
        int x = _window.positioned ? _window.x : SDL_WINDOWPOS_CENTERED;
        int y = _window.positioned ? _window.y : SDL_WINDOWPOS_CENTERED;
        // The windowed size is passed even when opening in full screen, so there is a size to
        // return to afterwards.
        _sdlWindow = SDL_CreateWindow(options.title.c_str(), x, y, _window.width, _window.height,
                                      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                          (_window.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
        if (!_sdlWindow)
            throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
        // With vsync, Present waits for the display, which is what paces an ordinary window. The
        // software fallback below does not ask for it.
        _renderer = SDL_CreateRenderer(_sdlWindow, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!_renderer) {
            Engine::Log::Warning(std::string("no accelerated renderer, drawing in software: ") +
                                 SDL_GetError());
            _renderer = SDL_CreateRenderer(_sdlWindow, -1, SDL_RENDERER_SOFTWARE);
        }
    }
    // One check for both branches: the headless software renderer and the window's second attempt.
    if (!_renderer)
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
    // SDL scales and centres the picture: 1280x720 in a 1920x1200 output is drawn at 1.5 times,
    // 1920x1080, with bars of 60 pixels above and below. It also converts mouse events to logical
    // coordinates, which PollEvents relies on.
    SDL_RenderSetLogicalSize(_renderer, options.logicalWidth, options.logicalHeight);
    // Without blending, the alpha of filled shapes and lines would be ignored and they would cover
    // what lies beneath.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    if (options.gamepads) {
        // _gamepads is created only if the subsystem started, so a non-null pointer also tells the
        // destructor that there is a subsystem to stop.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
            _gamepads = std::make_unique<Gamepads>();
        else
            Engine::Log::Warning(std::string("no game controllers: ") + SDL_GetError());
    }
    // Taken last, so the first measured frame does not include the time spent opening the window.
    _lastCounter = SDL_GetPerformanceCounter();
}

// The order matters: controllers go before their subsystem, and the renderer before the surface or
// window it draws to. _pixels is a member, so it is freed after this body, once the surface that
// borrows it is gone.
Backend::~Backend() {
    if (_gamepads) {
        _gamepads.reset();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    if (_renderer)
        SDL_DestroyRenderer(_renderer);
    if (_surface)
        SDL_FreeSurface(_surface);
    if (_sdlWindow)
        SDL_DestroyWindow(_sdlWindow);
    SDL_QuitSubSystem(_subsystems);
}

// The input frame is opened and _focusLost cleared before any event is handled, so both describe
// this call only. A quit event does not stop the loop: the rest of the queue is still delivered.
bool Backend::PollEvents() {
    Engine::Input::BeginFrame();
    _focusLost = false;
    bool running = true;
    // SDL counts y downwards from the top: with a logical height of 720, a click at y 100 becomes
    // 620.
    auto pointer = [&](int x, int y) {
        // Logical pixels with y up, as the cameras expect.
        return Engine::Vector2{static_cast<float>(x), static_cast<float>(_options.logicalHeight - y)};
    };
    auto handle = [&](const SDL_Event& e) {
        // Controllers see each event first, and one they claim goes no further.
        if (_gamepads && _gamepads->OnEvent(e))
            return;
        switch (e.type) {
        case SDL_QUIT:
            running = false;
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const auto code = e.key.keysym.scancode;
            // The release is swallowed too while Alt is still held. Ignoring repeats keeps a held
            // Alt+Return from flipping the mode over and over.
            if (code == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT) != 0) {
                // The window's own shortcut: the game never sees this Return.
                if (e.type == SDL_KEYDOWN && !e.key.repeat)
                    SetFullscreen(!_window.fullscreen);
                break;
            }
            bool known = false;
            Engine::Key k = KeyFor(e.key.keysym.scancode, known);
            // Going down, Shift decides between Tab and BackTab. Coming up, both are released: if
            // Shift was let go first, the event looks like a plain Tab and BackTab would otherwise
            // stay held.
            if (k == Engine::Key::Tab && e.type == SDL_KEYUP && !e.key.repeat)
                Engine::Input::SetKey(Engine::Key::BackTab, false); // Shift may be let go first
            else if (k == Engine::Key::Tab && (e.key.keysym.mod & KMOD_SHIFT) != 0)
                k = Engine::Key::BackTab;
            // The system's auto-repeat is dropped, so a held key gives one press and one release.
            if (known && !e.key.repeat)
                Engine::Input::SetKey(k, e.type == SDL_KEYDOWN);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT)
                Engine::Input::SetPointer(e.type == SDL_MOUSEBUTTONDOWN, pointer(e.button.x, e.button.y));
            break;
        case SDL_MOUSEMOTION:
            Engine::Input::MovePointer(pointer(e.motion.x, e.motion.y));
            break;
        case SDL_WINDOWEVENT:
            OnWindowEvent(e.window.event, e.window.data1, e.window.data2);
            break;
        default:
            break;
        }
    };
    // One pump a frame, then the queue taken in batches: the same events in the same order
    // as polling one at a time (which pumps again on every call and marks the queue's end),
    // for a fraction of the work on the usual frame with nothing queued.
    SDL_PumpEvents();
    constexpr int Batch = 16;
    SDL_Event events[Batch];
    for (;;) {
        // With 40 events queued the rounds take 16, 16 and 8, and the short round ends the loop.
        // Exactly 16 costs one more round that finds nothing. An error returns -1, which handles
        // no events and also ends it.
        const int n = SDL_PeepEvents(events, Batch, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        for (int i = 0; i < n; ++i)
            handle(events[i]);
        if (n < Batch)
            break;
    }
    // The window is tested last, so MoveCursor runs headless as well; only moving the system
    // cursor needs a window.
    Engine::Vector2 cursor;
    if (_gamepads &&
        _gamepads->MoveCursor(
            _lastFrameSeconds,
            {static_cast<float>(_options.logicalWidth), static_cast<float>(_options.logicalHeight)},
            cursor) &&
        _sdlWindow) {
        // Show where the stick points with the system cursor itself.
        int wx = 0, wy = 0;
        // Undoes the flip made by `pointer`, then maps logical pixels to window coordinates, past
        // any letterbox bars.
        SDL_RenderLogicalToWindow(_renderer, cursor.x, static_cast<float>(_options.logicalHeight) - cursor.y,
                                  &wx, &wy);
        SDL_WarpMouseInWindow(_sdlWindow, wx, wy);
    }
    return running;
}

void Backend::OnWindowEvent(int event, int data1, int data2) {
    // Desktop full screen is made of more than one flag bit, so the masked value must equal the
    // whole constant; a non-zero test would also accept exclusive full screen.
    const bool fullscreen = _sdlWindow && (SDL_GetWindowFlags(_sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
                                              SDL_WINDOW_FULLSCREEN_DESKTOP;
    switch (event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
        _focusLost = true;
        Engine::Input::LoseFocus(); // keys held while focus leaves never see their release
        // Silence without touching the player's saved music and sound switches.
        Engine::AudioDevice::SetMuted(true);
        break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
        Engine::AudioDevice::SetMuted(false);
        break;
    case SDL_WINDOWEVENT_MOVED:
        // In full screen the position is the desktop's, not the player's, and is not recorded. The
        // first move of a centred window sets `positioned`, and from then on its place is saved.
        if (!fullscreen && (!_window.positioned || _window.x != data1 || _window.y != data2)) {
            _window.positioned = true;
            _window.x = data1;
            _window.y = data2;
            _windowChanged = true;
        }
        break;
    case SDL_WINDOWEVENT_SIZE_CHANGED:
        // A size is taken whole or not at all: 300x500 is too narrow, so the previous width and
        // height both stay.
        if (!fullscreen && data1 >= MinWindowWidth && data2 >= MinWindowHeight &&
            (_window.width != data1 || _window.height != data2)) {
            _window.width = data1;
            _window.height = data2;
            _windowChanged = true;
        }
        break;
    default:
        break;
    }
}

// Does nothing headless or when the mode already matches. _window.fullscreen changes only after
// SDL agrees, so after a refusal it still tells what is on screen and callers can copy it back
// into their settings.
void Backend::SetFullscreen(bool on) {
    if (!_sdlWindow || on == _window.fullscreen)
        return;
    if (SDL_SetWindowFullscreen(_sdlWindow, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Engine::Log::Warning(std::string("cannot change to ") + (on ? "full screen" : "a window") + ": " +
                             SDL_GetError());
        return;
    }
    _window.fullscreen = on;
    _windowChanged = true;
}

float Backend::NextFrameSeconds() {
    _lastFrameSeconds = MeasureFrameSeconds();
    return _lastFrameSeconds;
}

// Three clocks: a constant headless, a paced constant with fixedStep, and otherwise the real time
// since the last call.
float Backend::MeasureFrameSeconds() {
    if (_options.headless)
        return 1.0f / 60.0f;
    if (_options.fixedStep) {
        // Keep to real time without letting the frame length vary.
        const auto frequency = static_cast<double>(SDL_GetPerformanceFrequency());
        // At 1,000,000 ticks a second a frame is 16,666 ticks. If 4,000 have passed, 12,666 remain
        // and the delay is cut to 12 whole milliseconds, so it errs towards waking early.
        const auto due = _lastCounter + static_cast<unsigned long long>(frequency / 60.0);
        unsigned long long now = SDL_GetPerformanceCounter();
        if (now < due)
            SDL_Delay(static_cast<Uint32>(static_cast<double>(due - now) * 1000.0 / frequency));
        now = SDL_GetPerformanceCounter();
        // A frame late by more than one is not caught up: the game just runs slower.
        _lastCounter = now > due + static_cast<unsigned long long>(frequency / 60.0) ? now : due;
        return 1.0f / 60.0f;
    }
    unsigned long long now = SDL_GetPerformanceCounter();
    double seconds =
        static_cast<double>(now - _lastCounter) / static_cast<double>(SDL_GetPerformanceFrequency());
    _lastCounter = now;
    // A two-second stall is reported as 0.1 s, and the rest of that time is dropped.
    return static_cast<float>(std::clamp(seconds, 0.0, 0.1));
}

void Backend::Present() {
    SDL_RenderPresent(_renderer);
}

// In a window this must run after drawing and before Present, since the back buffer's content is
// not defined once it has been shown.
bool Backend::SaveScreenshot(const std::filesystem::path& path) {
    SDL_Surface* shot = nullptr;
    if (_surface) {
        // The conversion makes a copy, so forcing the alpha below leaves the headless screen
        // untouched.
        shot = SDL_ConvertSurfaceFormat(_surface, SDL_PIXELFORMAT_RGBA32, 0);
    } else {
        int w = 0, h = 0;
        // Real output pixels, which on a high-density display can be more than the window's size.
        SDL_GetRendererOutputSize(_renderer, &w, &h);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (shot && SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels,
                                         shot->pitch) != 0) {
            SDL_FreeSurface(shot);
            shot = nullptr;
        }
    }
    // The screen is opaque; a PNG viewer should not show a checkerboard through it.
    bool ok = shot && SDL_SetSurfaceBlendMode(shot, SDL_BLENDMODE_NONE) == 0;
    std::string why;
    if (ok) {
        auto* px = static_cast<unsigned char*>(shot->pixels);
        // RGBA32 fixes the byte order as R, G, B, A, so alpha is byte 3. Rows are found by pitch,
        // which may exceed width times 4: with a pitch of 5120, pixel (2, 1) has its alpha at 5120
        // + 8 + 3 = 5131.
        for (int y = 0; y < shot->h; ++y)
            for (int x = 0; x < shot->w; ++x)
                px[y * shot->pitch + x * 4 + 3] = 255;
        // An exception while loading the library or saving becomes an ordinary failure, so a
        // missing library costs the picture and not the run.
        try {
            ok = Engine::LoadedLibrary<ImageLibrary>().IMG_SavePNG(shot, path.string().c_str()) == 0;
        } catch (const std::exception& e) {
            ok = false;
            why = e.what();
        }
    }
    // `why` is filled only by an exception; other failures leave their reason in SDL's error text.
    if (!ok)
        Engine::Log::Error("cannot write the screenshot " + path.string() + ": " +
                           (why.empty() ? SDL_GetError() : why));
    if (shot)
        SDL_FreeSurface(shot);
    return ok;
}

} // namespace App
