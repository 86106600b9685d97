#include "engine/Input.h"

namespace Engine {

float Input::GetAxisRaw(std::string_view axis) {
    if (axis != "Horizontal" && axis != "Vertical")
        return 0;
    bool h = axis == "Horizontal";
    float v = 0;
    if (GetKey(h ? Key::Left : Key::Down) || GetKey(h ? Key::A : Key::S))
        v -= 1;
    if (GetKey(h ? Key::Right : Key::Up) || GetKey(h ? Key::D : Key::W))
        v += 1;
    return v;
}

namespace {

/// One button's edges. A release that arrives in the frame of its own press is held
/// back (`release`) so the press is seen for a whole frame; a new press before that
/// frame starts cancels it (the button never looked up).
void Feed(bool& held, bool& down, bool& up, bool& release, bool nowHeld) {
    if (nowHeld) {
        if (!held)
            down = true;
        held = true;
        release = false;
    } else if (held && !release) {
        if (down)
            release = true;
        else {
            up = true;
            held = false;
        }
    }
}

void ApplyRelease(bool& held, bool& up, bool& release) {
    if (release) {
        release = false;
        held = false;
        up = true;
    }
}

} // namespace

void Input::BeginFrame() {
    _focusLost = false;
    _s.down.fill(false);
    _s.anyKeyDown = false;
    _s.up.fill(false);
    _s.pointerDown = _s.pointerUp = false;
    if (_s.keyReleasePending) {
        for (std::size_t i = 0; i < _s.held.size(); ++i)
            ApplyRelease(_s.held[i], _s.up[i], _s.release[i]);
        _s.keyReleasePending = false;
    }
    if (_s.pointerRelease)
        _s.pointerPosition = _s.releasePosition;
    ApplyRelease(_s.pointerHeld, _s.pointerUp, _s.pointerRelease);
}

void Input::SetKey(Key k, bool held) {
    int i = Index(k);
    Feed(_s.held[i], _s.down[i], _s.up[i], _s.release[i], held);
    _s.keyReleasePending = _s.keyReleasePending || _s.release[i];
    _s.anyKeyDown = _s.anyKeyDown || _s.down[i];
}

void Input::SetPointer(bool held, Vector2 position) {
    Feed(_s.pointerHeld, _s.pointerDown, _s.pointerUp, _s.pointerRelease, held);
    MovePointer(position);
}

void Input::MovePointer(Vector2 position) {
    // Behind a held-back release the pointer stays where it went down for this frame: a
    // tap lands where it was made.
    (_s.pointerRelease ? _s.releasePosition : _s.pointerPosition) = position;
}

void Input::Reset() {
    _s = State{};
    _focusLost = false;
}

void Input::LoseFocus() {
    _s = State{};
    _focusLost = true;
}

} // namespace Engine
