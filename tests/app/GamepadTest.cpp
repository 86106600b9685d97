/*
 * Plugs a virtual SDL controller into a headless backend and checks that its stick, buttons and
 * removal show up as the same pointer and key state that mouse and keyboard use. The test sets the
 * pad's state through SDL, Frame() lets the backend poll it, and the result is read from Input.
 * Input is reached through static calls and outlives a fixture, so it is reset both before and
 * after a test.
 */
#include "app/Backend.h"
#include "engine/Input.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace {

using Engine::Input;
using Engine::Key;

/// A controller that exists only in SDL, plugged in while the game runs.
class VirtualPad {
public:
    // Button() and Axis() pass SDL_CONTROLLER_* values as raw joystick indices, so the pad needs
    // as many buttons and axes as those enums have.
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        _device = SDL_JoystickAttachVirtualEx(&desc);
        // A failed attach gives a negative index; _stick then stays null and Ok() reports it.
        _stick = _device >= 0 ? SDL_JoystickOpen(_device) : nullptr;
    }
    ~VirtualPad() { Unplug(); }
    bool Ok() const { return _stick != nullptr; }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(_stick, b, down ? 1 : 0);
    }
    void Axis(SDL_GameControllerAxis a, Sint16 v) { SDL_JoystickSetVirtualAxis(_stick, a, v); }
    // Clearing _stick makes a second call do nothing, so the destructor can follow an Unplug()
    // made by the test. Button() and Axis() need the open handle and must not be called
    // afterwards.
    void Unplug() {
        if (_stick) {
            SDL_JoystickClose(_stick);
            SDL_JoystickDetachVirtual(_device);
            _stick = nullptr;
        }
    }

private:
    int _device = -1;
    SDL_Joystick* _stick = nullptr;
};

class GamepadTest : public testing::Test {
protected:
    void SetUp() override {
        App::Backend::Options o;
        o.headless = true;
        o.gamepads = true;
        _backend = std::make_unique<App::Backend>(o);
        Input::Reset();
    }
    void TearDown() override {
        // The pad goes first: its destructor still calls SDL, so the backend has to be alive.
        _pad.reset();
        _backend.reset();
        Input::Reset();
    }
    void Frame() {
        _backend->NextFrameSeconds();
        _backend->PollEvents();
    }
    std::unique_ptr<App::Backend> _backend;
    std::unique_ptr<VirtualPad> _pad;
};

TEST_F(GamepadTest, APadPluggedInMidRunPlaysLikeMouseAndKeys) {
    ASSERT_NE(_backend->Controllers(), nullptr);
    _pad = std::make_unique<VirtualPad>();
    ASSERT_TRUE(_pad->Ok()) << SDL_GetError();
    Frame();
    EXPECT_EQ(_backend->Controllers()->Count(), 1);

    // Full tilt right for one 1/60 s frame moves the cursor 15 logical pixels; the
    // stick's down is the screen's down.
    Engine::Input::MovePointer({100, 100});
    // Both axes at full tilt move the full 15 each: x goes from 100 to 115, and y from 100 to 85
    // because pointer y grows upwards.
    _pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
    _pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, 32767);
    Frame();
    EXPECT_NEAR(Input::PointerPosition().x, 115, 0.01);
    EXPECT_NEAR(Input::PointerPosition().y, 85, 0.01);
    // Drift inside the dead zone leaves it where it is.
    _pad->Axis(SDL_CONTROLLER_AXIS_LEFTX, 4000);
    // 4000 of 32767 is about 12% of full tilt.
    _pad->Axis(SDL_CONTROLLER_AXIS_LEFTY, -4000);
    Frame();
    EXPECT_NEAR(Input::PointerPosition().x, 115, 0.01);

    // A taps where the cursor is; a press and release between two frames still counts.
    _pad->Button(SDL_CONTROLLER_BUTTON_A, true);
    // Lets SDL see the button down before it is released; without this the two calls would leave
    // only "up" to be polled.
    SDL_PumpEvents();
    _pad->Button(SDL_CONTROLLER_BUTTON_A, false);
    Frame();
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_NEAR(Input::PointerPosition().x, 115, 0.01);

    const std::pair<SDL_GameControllerButton, Key> keys[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::Left},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::Right},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::Up},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::Down},
        {SDL_CONTROLLER_BUTTON_X, Key::Q},
        {SDL_CONTROLLER_BUTTON_Y, Key::E},
        {SDL_CONTROLLER_BUTTON_B, Key::Backspace},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Key::BackTab},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Key::Tab},
        {SDL_CONTROLLER_BUTTON_START, Key::Escape},
    };
    for (auto [button, key] : keys) {
        _pad->Button(button, true);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(key)) << static_cast<int>(button);
        _pad->Button(button, false);
        Frame();
        EXPECT_FALSE(Input::GetKey(key)) << static_cast<int>(button);
    }

    // Unplugged while holding the d-pad: nothing stays held.
    _pad->Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    Frame();
    ASSERT_TRUE(Input::GetKey(Key::Right));
    // No button-up is sent, so the key's release has to follow from the removal itself.
    _pad->Unplug();
    Frame();
    EXPECT_EQ(_backend->Controllers()->Count(), 0);
    EXPECT_FALSE(Input::GetKey(Key::Right));
}

} // namespace
