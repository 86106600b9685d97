#pragma once

#include "engine/Component.h"

namespace Engine {
class Camera;
class Rigidbody2D;
} // namespace Engine

namespace Gameplay::Sandbox {

/// Stands in for the crew until it exists: while the pointer is held, a small body (the
/// `body` object, on a layer that presses pads) sits under it in the world of `camera`;
/// released, the body is put away, so the pad under it is let go.
class PointerPadPresser : public Engine::Component {
public:
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // Content.
    Engine::Camera* camera = nullptr;
    Engine::GameObject* body = nullptr;

private:
    void Hold(bool held);

    int _tapFrames = 0;
};

} // namespace Gameplay::Sandbox
