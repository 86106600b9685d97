#include "scenes/PointerPadPresser.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Transform.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"

namespace Gameplay::Sandbox {

void PointerPadPresser::Awake() {
    Hold(false);
}

void PointerPadPresser::OnDisable() {
    Hold(false);
}

void PointerPadPresser::Hold(bool held) {
    if (body && body->ActiveSelf() != held)
        body->SetActive(held);
}

void PointerPadPresser::Update() {
    if (!camera || !body)
        return;
    // A tap holds the pad for two frames: the physics step of the next frame finds the body
    // on the pad, and the hero reads the pad in that frame's update.
    if (Engine::Input::PointerDown())
        _tapFrames = 2;
    bool held = Engine::Input::PointerHeld();
    if (held) {
        Engine::Vector2 world = camera->ScreenToWorldPoint(Engine::Input::PointerPosition());
        // Placed, not swept: a press lands where the pointer is, not on the pads between.
        body->transform().SetPosition(world);
    }
    Hold(held || _tapFrames > 0);
    if (_tapFrames > 0)
        --_tapFrames;
}

ROACH_REGISTER_COMPONENT(PointerPadPresser, [](PointerPadPresser& p, Engine::FieldReader& r) {
    r.ComponentRef("camera", p.camera);
    r.ObjectRef("body", p.body);
});

} // namespace Gameplay::Sandbox
