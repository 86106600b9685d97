/*
 * Every frame, copies the held state of six keyboard controls to the lights of their matching
 * pads, unless the launch options give the hero to the pads.
 */
#include "scenes/KeyPadLights.h"

#include "engine/ComponentRegistry.h"
#include "engine/LaunchOptions.h"
#include "level/CockroachButton.h"
#include "simulation/CockroachInput.h"
#include "simulation/KeyboardInputService.h"

namespace Gameplay::Sandbox {

using Control = Game::Input::KeyboardInputService::Control;

void KeyPadLights::Inject(Di::DiContainer& container) {
    const auto* options = container.TryResolve<Engine::LaunchOptions>();
    // With no launch options bound, the keyboard is assumed.
    _keyboard = !(options && options->pads);
}

void KeyPadLights::Update() {
    if (!_keyboard || !input)
        return;
    const std::pair<Game::View::CockroachButton*, Control> pads[] = {
        {input->_left, Control::Left},         {input->_right, Control::Right},
        {input->_space, Control::Jump},        {input->_crouch, Control::Crouch},
        {input->_interact, Control::Activate}, {input->_strengthen, Control::Strengthen},
    };
    // ShowLit gets false as well as true, so a pad goes dark once its key is released. Unassigned
    // and disabled pads are left alone.
    for (auto [pad, control] : pads)
        if (pad && !pad->IsDisabled())
            pad->ShowLit(Game::Input::KeyboardInputService::Held(control));
}

ROACH_REGISTER_COMPONENT(KeyPadLights,
                         [](KeyPadLights& l, Engine::FieldReader& r) { r.ComponentRef("input", l.input); });

} // namespace Gameplay::Sandbox
