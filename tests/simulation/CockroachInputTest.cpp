/*
 * Checks how presses on the crew's pads turn into the hero's input: steering, held buttons, the
 * once-per-press Activate, and pads that a level switches off. The fixture wires six pads to the
 * input by hand, and each test then calls Construct, with a level or with null, before it reads
 * anything. Presses are made by calling the pads' trigger handlers directly.
 */
#include "simulation/CockroachInput.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "level/CockroachButton.h"

#include <gtest/gtest.h>

using Gameplay::Game::ButtonType;
using Gameplay::Game::LevelData;
using Gameplay::Game::Input::CockroachInput;
using Gameplay::Game::View::CockroachButton;

namespace {

class Pads : public ::testing::Test {
protected:
    // Construct is left to the tests, because the level passed to it decides which pads get
    // disabled.
    Pads() {
        Engine::GameObject& go = scene.CreateGameObject("Input");
        input = &go.AddComponent<CockroachInput>();
        input->_left = &Pad("Left");
        input->_right = &Pad("Right");
        input->_space = &Pad("Jump");
        input->_interact = &Pad("Activate");
        input->_crouch = &Pad("Crouch");
        input->_strengthen = &Pad("Strengthen");
    }
    CockroachButton& Pad(const std::string& name) {
        return scene.CreateGameObject(name).AddComponent<CockroachButton>();
    }
    // A crew member arriving on or leaving a pad.
    void Press(CockroachButton* pad) { pad->OnTriggerEnter2D(crew); }
    void Release(CockroachButton* pad) { pad->OnTriggerExit2D(crew); }

    Engine::Scene scene{"Pads"};
    // Must stay below scene, which creates it: members are initialised in the order of their
    // declaration.
    Engine::BoxCollider2D& crew = scene.CreateGameObject("Crew").AddComponent<Engine::BoxCollider2D>();
    CockroachInput* input = nullptr;
};

} // namespace

// Left counts as -1 and right as +1, so both held give 0 and the hero gets no steering.
TEST_F(Pads, SteeringAddsLeftAndRight) {
    input->Construct(nullptr);
    struct Case {
        bool left, right;
        float movement;
    };
    for (Case c : {Case{false, false, 0}, Case{true, false, -1}, Case{false, true, 1}, Case{true, true, 0}}) {
        if (c.left)
            Press(input->_left);
        if (c.right)
            Press(input->_right);
        EXPECT_EQ(input->Movement(), c.movement) << c.left << c.right;
        // Pads stay pressed until released, so each case has to clear its own before the next one.
        if (c.left)
            Release(input->_left);
        if (c.right)
            Release(input->_right);
    }
}

// Reading does not use these presses up, unlike Activate. The crouch pad's up reading is simply
// the opposite of its down reading, not a one-time event.
TEST_F(Pads, HeldPadsReadAsHeldEveryTime) {
    input->Construct(nullptr);
    Press(input->_space);
    Press(input->_crouch);
    Press(input->_strengthen);
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(input->IsJumpButtonDown());
        EXPECT_TRUE(input->IsCrouchButtonDown());
        EXPECT_FALSE(input->IsCrouchButtonUp());
        EXPECT_TRUE(input->IsStrengthenButtonDown());
    }
    Release(input->_crouch);
    EXPECT_FALSE(input->IsCrouchButtonDown());
    EXPECT_TRUE(input->IsCrouchButtonUp());
}

// One report per press, to the first read while held, however late; a read while released
// re-arms it.
TEST_F(Pads, ActivateReportsEachPressOnce) {
    input->Construct(nullptr);
    CockroachButton* pad = input->_interact;
    EXPECT_FALSE(input->IsInteractButtonDown());
    Press(pad);
    EXPECT_TRUE(input->IsInteractButtonDown());
    EXPECT_FALSE(input->IsInteractButtonDown());
    Press(pad); // a second crew member: the same press
    EXPECT_FALSE(input->IsInteractButtonDown());
    // Both crew members leave, one exit for each entry, so nobody is left on the pad.
    Release(pad);
    Release(pad);
    Press(pad); // released and pressed again without a read in between: not re-armed
    EXPECT_FALSE(input->IsInteractButtonDown());
    Release(pad);
    EXPECT_FALSE(input->IsInteractButtonDown()); // re-arms
    Press(pad);
    EXPECT_TRUE(input->IsInteractButtonDown());
}

// Disabling a pad also deactivates its object, and pads the level does not list stay as they were.
TEST_F(Pads, LevelDataSwitchesPadsOff) {
    LevelData level;
    level.name = "Level 1";
    level.disabledButtons = {ButtonType::Jump, ButtonType::Crouch};
    input->Construct(&level);
    EXPECT_TRUE(input->_space->IsDisabled());
    EXPECT_FALSE(input->_space->gameObject().ActiveSelf());
    EXPECT_TRUE(input->_crouch->IsDisabled());
    for (CockroachButton* other : {input->_left, input->_right, input->_interact, input->_strengthen})
        EXPECT_FALSE(other->IsDisabled());
    // The handler is called directly even though the pad's object is inactive, and the press must
    // still not come through as a jump.
    Press(input->_space);
    EXPECT_FALSE(input->IsJumpButtonDown());
}

// A level may name a pad that was never wired. Construct must get past the null pointer with a
// single error that names both the level and the pad, so the content can be traced.
TEST_F(Pads, DisablingAMissingPadIsReported) {
    input->_space = nullptr;
    LevelData level;
    level.name = "Level 3";
    level.disabledButtons = {ButtonType::Jump};
    Engine::Log::Capture capture;
    input->Construct(&level);
    EXPECT_EQ(capture.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(capture.Contains(Engine::LogLevel::Error, "level 'Level 3' disables the Jump pad"));
    EXPECT_FALSE(input->IsJumpButtonDown()); // a missing pad reads as released
}
