#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "level/FocusArea.h"

namespace Engine {
class Collider2D;
}

namespace Gameplay::Game::View {

/// On the gameplay camera: eases towards the centre of a focus box (raised by
/// verticalOffset) that the player's collider pushes along, so small moves inside the
/// box leave the camera still.
class CameraFollow : public Engine::Component {
public:
    /// Finds the player's collider and places the camera at once (no easing).
    void Start() override;
    /// After every frame update: push the box, ease the camera (smoothing seconds).
    void LateUpdate() override;
    void InitialPositionSetup(const Bounds2D& targetBounds);

    const FocusArea& Area() const { return _focusArea; }
    /// The collider's world box (its shape, offset and the object's scale; rotation is
    /// ignored: the player does not turn).
    static Bounds2D BoundsOf(const Engine::Collider2D& collider);

    // Content.
    float verticalOffset = 0;
    /// Width and height of the box: larger than the player's collider on both axes.
    Engine::Vector2 focusAreaSize{3, 5};
    float smoothing = 0.15f;

private:
    Engine::Ref<Engine::Collider2D> _target;
    Engine::Vector2 _velocity{};
    FocusArea _focusArea;
};

} // namespace Gameplay::Game::View
