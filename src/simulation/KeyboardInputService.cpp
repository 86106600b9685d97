#include "simulation/KeyboardInputService.h"

#include "engine/Input.h"

namespace Gameplay::Game::Input {

using Engine::Key;

float KeyboardInputService::Movement() {
    return Engine::Input::GetAxisRaw("Horizontal");
}

bool KeyboardInputService::IsJumpButtonDown() {
    return Engine::Input::GetKeyDown(Key::Space);
}

bool KeyboardInputService::IsInteractButtonDown() {
    return Engine::Input::GetKeyDown(Key::Q);
}

bool KeyboardInputService::IsCrouchButtonDown() {
    return Engine::Input::GetKeyDown(Key::S);
}

bool KeyboardInputService::IsCrouchButtonUp() {
    return !Engine::Input::GetKey(Key::S);
}

bool KeyboardInputService::IsStrengthenButtonDown() {
    return Engine::Input::GetKey(Key::E);
}

} // namespace Gameplay::Game::Input
