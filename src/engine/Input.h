#pragma once

#include "engine/Math.h"

#include <array>
#include <string_view>

namespace Engine {

enum class Key : int {
    Left,
    Right,
    Up,
    Down,
    A,
    D,
    W,
    S,
    E,
    Q,
    F,
    R,
    P,
    C,
    X,
    Z,
    Space,
    Return,
    Escape,
    LeftShift,
    LeftCtrl,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    F1,
    Tab,
    F11,
    LeftAlt,
    BackTab,   ///< Shift+Tab: the previous crew member
    Backspace, ///< lets go of the selected crew member
    Count
};

namespace detail {
struct InputState {
    /// `release*`: went down and came up again between two frames; the release is
    /// applied at the next BeginFrame.
    std::array<bool, static_cast<int>(Key::Count)> held{}, down{}, up{}, release{};
    /// Some key's `release` may be set: the next BeginFrame looks through them.
    bool keyReleasePending = false;
    /// Some key's `down` is set.
    bool anyKeyDown = false;
    bool pointerHeld = false, pointerDown = false, pointerUp = false, pointerRelease = false;
    Vector2 pointerPosition{}, releasePosition{};
};
} // namespace detail

/// Pointer and keyboard state of the current frame. The backend feeds it between
/// frames; everything else reads it. Pointer positions are in logical screen pixels,
/// origin at the bottom-left, y up (the cameras' screen space). One of the runtime's few
/// process-wide services (Time, Input, Log, Settings, Paths).
///
/// A press lasts at least one frame: a key or pointer that goes down and up again
/// between two frames (a quick click, a touchpad tap, a replay event pair in one frame)
/// reads as down and held in the next frame, and as up in the frame after, so code
/// asking "went down this frame" and code asking "is it held" both see it.
class Input {
public:
    static bool GetKey(Key k) { return _s.held[Index(k)]; }
    static bool GetKeyDown(Key k) { return _s.down[Index(k)]; }
    /// Some key went down this frame: code that only answers keys can skip a frame without one.
    static bool AnyKeyDown() { return _s.anyKeyDown; }
    static bool GetKeyUp(Key k) { return _s.up[Index(k)]; }
    /// "Horizontal": -1 with Left or A, +1 with Right or D, 0 with both or none.
    static float GetAxisRaw(std::string_view axis);

    /// The primary pointer (touch or left mouse button) went down this frame.
    static bool PointerDown() { return _s.pointerDown; }
    static bool PointerHeld() { return _s.pointerHeld; }
    static bool PointerUp() { return _s.pointerUp; }
    static Vector2 PointerPosition() { return _s.pointerPosition; }
    /// The window lost focus or was minimised this frame (a level pauses itself).
    static bool FocusLost() { return _focusLost; }

    // Backend side ------------------------------------------------------------
    /// Clears the this-frame edges and applies the releases held back from the last
    /// frame (their up edges belong to this frame); call before feeding a frame's events.
    static void BeginFrame();
    static void SetKey(Key k, bool held);
    static void SetPointer(bool held, Vector2 position);
    static void MovePointer(Vector2 position);
    /// Releases everything (focus lost, tests).
    static void Reset();
    /// Focus left the window: releases everything and sets FocusLost() for this frame.
    static void LoseFocus();

private:
    static constexpr int Index(Key k) { return static_cast<int>(k); }
    using State = detail::InputState;
    static inline State _s{};
    static inline bool _focusLost = false;
};

} // namespace Engine
