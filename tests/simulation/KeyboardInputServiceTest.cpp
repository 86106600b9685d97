/*
 * Sets keys in the engine's static input state and reads them back through the keyboard service,
 * without the hero or a container. NextFrame() separates a key that has just gone down from one
 * that is still held. Jump and crouch answer to the press and crouch-up to the release, while
 * movement and strengthen follow the held keys.
 */
#include "simulation/KeyboardInputService.h"
#include "engine/Input.h"

#include <gtest/gtest.h>

using Engine::Input;
using Engine::Key;
using Gameplay::Game::Input::KeyboardInputService;

namespace {

// The key state is static and outlives a test, so it is reset before and after each one.
struct KeyboardInput : ::testing::Test {
    KeyboardInputService keys;
    KeyboardInput() { Input::Reset(); }
    ~KeyboardInput() override { Input::Reset(); }
    void NextFrame() { Input::BeginFrame(); }
};

} // namespace

TEST_F(KeyboardInput, PressesCountInTheirFrameAndHeldKeysWhileHeld) {
    Input::SetKey(Key::Space, true);
    Input::SetKey(Key::S, true);
    Input::SetKey(Key::E, true);
    Input::SetKey(Key::D, true);
    EXPECT_TRUE(keys.IsJumpButtonDown());
    EXPECT_TRUE(keys.IsCrouchButtonDown());
    EXPECT_FALSE(keys.IsCrouchButtonUp());
    EXPECT_TRUE(keys.IsStrengthenButtonDown());
    EXPECT_EQ(keys.Movement(), 1);

    NextFrame(); // all still held
    EXPECT_FALSE(keys.IsJumpButtonDown());
    EXPECT_FALSE(keys.IsCrouchButtonDown());
    EXPECT_FALSE(keys.IsCrouchButtonUp());
    EXPECT_TRUE(keys.IsStrengthenButtonDown()); // a strengthened run lasts while E is held

    // D is not released here, so it is still held when A joins it: -1 and +1 give 0.
    Input::SetKey(Key::S, false);
    Input::SetKey(Key::E, false);
    Input::SetKey(Key::A, true);
    EXPECT_TRUE(keys.IsCrouchButtonUp());
    EXPECT_FALSE(keys.IsStrengthenButtonDown());
    EXPECT_EQ(keys.Movement(), 0); // A and D together
}

// The second keys of each control, and the lights' reading of them.
TEST_F(KeyboardInput, UpAndWJumpDownCrouchesAndHeldReportsEachControl) {
    using Control = KeyboardInputService::Control;
    for (Key jump : {Key::Up, Key::W}) {
        // Clears the key of the round before; otherwise Up would still be held while W is tested.
        Input::Reset();
        Input::SetKey(jump, true);
        EXPECT_TRUE(keys.IsJumpButtonDown());
        EXPECT_TRUE(KeyboardInputService::Held(Control::Jump));
        EXPECT_FALSE(KeyboardInputService::Held(Control::Crouch));
        NextFrame();
        EXPECT_FALSE(keys.IsJumpButtonDown());
    }
    Input::Reset();
    Input::SetKey(Key::Down, true);
    EXPECT_TRUE(keys.IsCrouchButtonDown());
    EXPECT_FALSE(keys.IsCrouchButtonUp());
    EXPECT_TRUE(KeyboardInputService::Held(Control::Crouch));
    // S goes down before Down comes up, so the control has a key held throughout and no release
    // may be reported.
    Input::SetKey(Key::S, true);
    Input::SetKey(Key::Down, false);
    NextFrame();
    EXPECT_FALSE(keys.IsCrouchButtonUp()) << "S still holds the crouch";
    Input::SetKey(Key::Left, true);
    Input::SetKey(Key::Q, true);
    Input::SetKey(Key::E, true);
    // One key for each control in the loop: Left, Q for Activate and E for Strengthen.
    for (Control c : {Control::Left, Control::Activate, Control::Strengthen})
        EXPECT_TRUE(KeyboardInputService::Held(c)) << static_cast<int>(c);
    EXPECT_FALSE(KeyboardInputService::Held(Control::Right));
}
