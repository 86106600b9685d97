/*
 * Answers the game's questions about the player's controls by polling the engine's key state.
 * KeysOf maps a control to its list of keys, Held and WentDown ask the engine about those keys
 * until one matches, and the button methods choose between the two. Only Movement goes round the
 * lists and reads an engine axis.
 */
#include "simulation/KeyboardInputService.h"

#include "engine/Input.h"

#include <algorithm>
#include <span>

namespace Gameplay::Game::Input {

using Engine::Key;

namespace {

constexpr Key LeftKeys[] = {Key::Left, Key::A};
constexpr Key RightKeys[] = {Key::Right, Key::D};
constexpr Key JumpKeys[] = {Key::Space, Key::Up, Key::W};
constexpr Key CrouchKeys[] = {Key::S, Key::Down};
constexpr Key ActivateKeys[] = {Key::Q};
constexpr Key StrengthenKeys[] = {Key::E};

// The spans point into the constexpr arrays above, which have static storage, so they stay valid
// after the return.
std::span<const Key> KeysOf(KeyboardInputService::Control control) {
    using C = KeyboardInputService::Control;
    switch (control) {
    case C::Left:
        return LeftKeys;
    case C::Right:
        return RightKeys;
    case C::Jump:
        return JumpKeys;
    case C::Crouch:
        return CrouchKeys;
    case C::Activate:
        return ActivateKeys;
    case C::Strengthen:
        return StrengthenKeys;
    }
    // Reached only with a value outside the enum. any_of over an empty span is false, so such a
    // control is neither held nor pressed.
    return {};
}

} // namespace

bool KeyboardInputService::Held(Control control) {
    auto keys = KeysOf(control);
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Engine::Input::GetKey(k); });
}

bool KeyboardInputService::WentDown(Control control) {
    auto keys = KeysOf(control);
    return std::any_of(keys.begin(), keys.end(), [](Key k) { return Engine::Input::GetKeyDown(k); });
}

float KeyboardInputService::Movement() {
    return Engine::Input::GetAxisRaw("Horizontal");
}

bool KeyboardInputService::IsJumpButtonDown() {
    return WentDown(Control::Jump);
}

bool KeyboardInputService::IsInteractButtonDown() {
    return WentDown(Control::Activate);
}

bool KeyboardInputService::IsCrouchButtonDown() {
    return WentDown(Control::Crouch);
}

// This is a state, not the moment of release: it stays true in every frame without a crouch key.
// With S and Down both held, letting go of S alone leaves it false.
bool KeyboardInputService::IsCrouchButtonUp() {
    return !Held(Control::Crouch);
}

bool KeyboardInputService::IsStrengthenButtonDown() {
    return Held(Control::Strengthen);
}

} // namespace Gameplay::Game::Input
