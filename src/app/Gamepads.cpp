/*
 * Feeds the left sticks and buttons of open controllers into Engine::Input as pointer moves, taps
 * and key changes. OnEvent handles plugging and buttons as they arrive, while MoveCursor polls the
 * sticks on each call and turns tilt and elapsed seconds into distance. Both share one cursor,
 * which SyncCursor first reconciles with the pointer so that mouse and stick can take turns. The
 * open list owns its handles: Open adds them, Close and the destructor release them.
 */
#include "app/Gamepads.h"

#include "engine/Input.h"
#include "engine/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace App {
namespace {

// Returns false and leaves the key untouched for a button without a mapping. A is absent because
// OnEvent turns it into a tap before asking here.
bool KeyFor(Uint8 button, Engine::Key& key) {
    using Engine::Key;
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        key = Key::Left;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        key = Key::Right;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        key = Key::Up;
        return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        key = Key::Down;
        return true;
    case SDL_CONTROLLER_BUTTON_X:
        key = Key::Q;
        return true;
    case SDL_CONTROLLER_BUTTON_Y:
        key = Key::E;
        return true;
    case SDL_CONTROLLER_BUTTON_B:
        key = Key::Backspace;
        return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        key = Key::BackTab;
        return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        key = Key::Tab;
        return true;
    case SDL_CONTROLLER_BUTTON_START:
        key = Key::Escape;
        return true;
    default:
        return false;
    }
}

// SDL's raw axis range is -32768 to 32767, so the lowest reading divides to just under -1 and
// needs the clamp.
float Tilt(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    float v = static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    v = std::clamp(v, -1.0f, 1.0f);
    if (std::fabs(v) < Gamepads::DeadZone)
        return 0.0f;
    // Rescaled past the dead zone and squared: fine aim near the centre, speed at the rim.
    float t = (std::fabs(v) - Gamepads::DeadZone) / (1.0f - Gamepads::DeadZone);
    // Squaring loses the sign, so it is copied back from v: a reading of -0.625 gives t = 0.5 and
    // a result of -0.25.
    return std::copysign(t * t, v);
}

} // namespace

Gamepads::Gamepads() {
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
        Open(i);
}

Gamepads::~Gamepads() {
    for (auto* pad : _open)
        SDL_GameControllerClose(pad);
}

void Gamepads::Open(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex))
        return;
    // Device indices shift as devices come and go, so duplicates are found by instance id, which a
    // device keeps while it is connected.
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto* pad : _open)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id)
            return; // the added event of one opened at start
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Engine::Log::Warning(std::string("cannot open a game controller: ") + SDL_GetError());
        return;
    }
    _open.push_back(pad);
    const char* name = SDL_GameControllerName(pad);
    Engine::Log::Info(std::string("Game controller connected: ") + (name ? name : "unnamed"));
}

void Gamepads::Close(int instanceId) {
    for (auto it = _open.begin(); it != _open.end(); ++it)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == instanceId) {
            SDL_GameControllerClose(*it);
            _open.erase(it);
            // Whatever it held must not stay held.
            Engine::Input::Reset();
            return;
        }
}

bool Gamepads::OnEvent(const SDL_Event& e) {
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        Open(e.cdevice.which);
        return true;
    case SDL_CONTROLLERDEVICEREMOVED:
        // SDL passes an instance id here but a device index in the added event, hence the
        // different parameters of Open and Close.
        Close(e.cdevice.which);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) {
            SyncCursor();
            Engine::Input::SetPointer(down, _cursor);
            return true;
        }
        Engine::Key key{};
        if (KeyFor(e.cbutton.button, key))
            Engine::Input::SetKey(key, down);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        return true; // read by MoveCursor
    default:
        return false;
    }
}

void Gamepads::SyncCursor() {
    // The mouse moved it since: go on from there. Warping the mouse to the cursor rounds
    // to whole window pixels, so small differences are ours and are kept.
    Engine::Vector2 p = Engine::Input::PointerPosition();
    if (!_cursorKnown || std::fabs(p.x - _cursor.x) > 2 || std::fabs(p.y - _cursor.y) > 2)
        _cursor = p;
    _cursorKnown = true;
}

bool Gamepads::MoveCursor(float seconds, Engine::Vector2 screen, Engine::Vector2& position) {
    float dx = 0, dy = 0;
    // Tilts add up: two pads pushed the same way double the speed, opposite ones cancel out.
    for (auto* pad : _open) {
        dx += Tilt(pad, SDL_CONTROLLER_AXIS_LEFTX);
        dy += Tilt(pad, SDL_CONTROLLER_AXIS_LEFTY);
    }
    // Tilt returns exactly 0 inside the dead zone, so an idle pad stops here and leaves the
    // pointer to the mouse.
    if (dx == 0 && dy == 0)
        return false;
    SyncCursor();
    // The stick's y points down; the game's screen y points up.
    _cursor.x = std::clamp(_cursor.x + dx * CursorSpeed * seconds, 0.0f, screen.x - 1);
    // Full tilt covers 900 / 60 = 15 pixels in a 1/60 s frame. The clamp needs a screen of at
    // least 1 by 1, or its bounds would cross.
    _cursor.y = std::clamp(_cursor.y - dy * CursorSpeed * seconds, 0.0f, screen.y - 1);
    Engine::Input::MovePointer(_cursor);
    position = _cursor;
    return true;
}

} // namespace App
