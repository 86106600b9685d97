#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "level/FocusArea.h"
#include "level/internal/ColliderShape.h"

namespace Engine {
class Camera;
class Collider2D;
} // namespace Engine

namespace Gameplay::Game::View {

class LevelBounds;

/// On the gameplay camera: eases towards the centre of a focus box (raised by
/// verticalOffset) that the player's collider pushes along, so small moves inside the
/// box leave the camera still. With a LevelBounds in the scene the view is kept inside
/// it after the easing (centred on an axis where the level is smaller than the view).
class CameraFollow : public Engine::Component {
public:
    /// Finds the player's collider and the level's bounds and places the camera at once
    /// (no easing). A focus box not larger than the collider on both axes would be pushed
    /// to and fro every frame: it is refused with an error and the camera stays put.
    void Start() override;
    /// After every frame update: push the box, ease the camera (smoothing seconds).
    void LateUpdate() override;
    void InitialPositionSetup(const Bounds2D& targetBounds);
    /// Keeps the view inside `bounds` from now on (nullptr: no limit).
    void UseBounds(const LevelBounds* bounds);

    const FocusArea& Area() const { return _focusArea; }
    /// Where the camera eases to: the box centre raised by verticalOffset, kept in bounds.
    Engine::Vector2 Aim() const;
    /// The collider's world box (its shape, offset and the object's scale; rotation is
    /// ignored: the player does not turn).
    static Bounds2D BoundsOf(const Engine::Collider2D& collider);

    /// The kinds of collider BoundsOf knows the size of (any other is a point).
    /// BoundsOf for a collider of a known kind, without finding it out again.
    static Bounds2D BoundsOf(const Engine::Collider2D& collider, Internal::ColliderShape shape);

    // Content.
    float verticalOffset = 0;
    /// Width and height of the box: larger than the player's collider on both axes.
    Engine::Vector2 focusAreaSize{3, 5};
    float smoothing = 0.15f;

private:
    /// `p` moved so the view stays inside the bounds.
    Engine::Vector2 KeptInBounds(Engine::Vector2 p) const;

    Engine::Ref<Engine::Collider2D> _target;
    Internal::ColliderShape _targetShape = Internal::ColliderShape::Other;
    Engine::Ref<const LevelBounds> _bounds;
    Engine::Ref<const Engine::Camera> _camera; ///< its own, found at start
    Engine::Vector2 _velocity{};
    FocusArea _focusArea;
};

} // namespace Gameplay::Game::View
