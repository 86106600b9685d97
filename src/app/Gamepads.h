#pragma once

#include "engine/Math.h"

#include <vector>

struct _SDL_GameController;
union SDL_Event;

namespace App {

/// Game controllers, plugged in before or during the run, turned into the input the
/// game already understands: the left stick moves the pointer and A taps with it, so
/// a pad plays exactly like a mouse; the other buttons press the crew's keys
/// (shoulders Shift+Tab / Tab, d-pad the arrows, X Q, Y E, B Backspace, Start Escape).
/// Main thread only; SDL's game-controller subsystem must be started.
class Gamepads {
public:
    /// Full tilt moves the cursor this many logical pixels a second.
    static constexpr float CursorSpeed = 900.0f;
    /// Stick readings below this fraction of full tilt are drift, not intent.
    static constexpr float DeadZone = 0.25f;

    Gamepads();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    /// Handles one SDL event; false when it was not a controller's.
    bool OnEvent(const SDL_Event& e);
    /// Moves the cursor by the sticks of every open controller. `seconds` is the frame's
    /// unscaled time (a paused game still needs a cursor for its resume button).
    /// Returns true when the cursor moved; then `position` holds it (logical pixels, y up).
    bool MoveCursor(float seconds, Engine::Vector2 screen, Engine::Vector2& position);

    int Count() const { return static_cast<int>(_open.size()); }

private:
    void Open(int deviceIndex);
    void Close(int instanceId);
    void SyncCursor();

    std::vector<_SDL_GameController*> _open;
    Engine::Vector2 _cursor{};
    bool _cursorKnown = false;
};

} // namespace App
