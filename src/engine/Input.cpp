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

void Input::BeginFrame() {
    _s.down.fill(false);
    _s.up.fill(false);
    _s.pointerDown = _s.pointerUp = false;
}

void Input::SetKey(Key k, bool held) {
    int i = Index(k);
    if (held && !_s.held[i])
        _s.down[i] = true;
    if (!held && _s.held[i])
        _s.up[i] = true;
    _s.held[i] = held;
}

void Input::SetPointer(bool held, Vector2 position) {
    _s.pointerPosition = position;
    if (held && !_s.pointerHeld)
        _s.pointerDown = true;
    if (!held && _s.pointerHeld)
        _s.pointerUp = true;
    _s.pointerHeld = held;
}

void Input::Reset() {
    _s = State{};
}

} // namespace Engine
