/*
 * Moves a camera after the player's collider by way of a focus box, and keeps its view within the
 * level. Start finds the collider, checks that the box is larger and places the camera; LateUpdate
 * then pushes the box with the collider's current bounds, eases towards its raised centre and
 * clamps the result. When Start refuses, _target stays empty and LateUpdate does nothing. The box
 * and the easing velocity carry over from frame to frame.
 */
#include "level/CameraFollow.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SmoothDamp.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"
#include "level/IPlayerView.h"
#include "level/LevelBounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace Gameplay::Game::View {
namespace {

std::string Describe(Engine::Vector2 v) {
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

} // namespace

Bounds2D CameraFollow::BoundsOf(const Engine::Collider2D& collider) {
    return BoundsOf(collider, Internal::ShapeOf(collider));
}

Bounds2D CameraFollow::BoundsOf(const Engine::Collider2D& collider, Internal::ColliderShape shape) {
    const Engine::Transform& t = collider.transform();
    Engine::Vector2 scale = t.LossyScale();
    // With a negative scale the extent would turn negative and swap min and max. A half size of
    // (0.5, 1) at scale (-2, 1) gives the extent (1, 1).
    scale = {std::fabs(scale.x), std::fabs(scale.y)};
    const Engine::Vector2 half = Internal::HalfSizeOf(collider, shape);
    Engine::Vector2 offset = t.TransformPoint(collider.Offset()) - t.Position();
    Engine::Vector2 centre = t.Position() + offset;
    Engine::Vector2 extent = Engine::Vector2::Scale(half, scale);
    return {centre - extent, centre + extent};
}

void CameraFollow::Start() {
    _camera = gameObject().GetComponent<Engine::Camera>();
    IPlayerView* player = gameObject().scene().FindObjectOfType<IPlayerView>();
    // The player is found through an interface, so a cast across to Component is needed to reach
    // its object. Casting null gives null, so a scene without a player ends in the error below.
    auto* playerComponent = dynamic_cast<Engine::Component*>(player);
    Engine::Collider2D* collider =
        playerComponent ? playerComponent->gameObject().GetComponent<Engine::Collider2D>() : nullptr;
    if (!collider) {
        Engine::Log::Error("CameraFollow on '" + gameObject().Name() +
                           "': the scene holds no player with a 2D collider to follow");
        return;
    }
    const Internal::ColliderShape shape = Internal::ShapeOf(*collider);
    const Bounds2D bounds = BoundsOf(*collider, shape);
    const Engine::Vector2 size = bounds.max - bounds.min;
    // Written as negated comparisons so that a NaN size is refused too.
    if (!(focusAreaSize.x > size.x) || !(focusAreaSize.y > size.y)) {
        Engine::Log::Error("CameraFollow on '" + gameObject().Name() + "': focusAreaSize " +
                           Describe(focusAreaSize) + " must be larger than the player's collider " +
                           Describe(size) + " on both axes; the camera does not follow");
        return;
    }
    // Set only once every check has passed: LateUpdate and UseBounds take a filled _target as the
    // sign that following has begun.
    _target = collider;
    _targetShape = shape;
    // Bounds handed over through UseBounds before Start are kept rather than searched for again.
    if (!_bounds)
        UseBounds(gameObject().scene().FindObjectOfType<LevelBounds>());
    _focusArea = FocusArea(bounds, focusAreaSize);
    InitialPositionSetup(bounds);
}

void CameraFollow::InitialPositionSetup(const Bounds2D& targetBounds) {
    _focusArea.Update(targetBounds);
    transform().SetPosition(Aim());
}

void CameraFollow::UseBounds(const LevelBounds* bounds) {
    _bounds = bounds;
    // Before Start has found a target the bounds are only stored, and the camera stays where it
    // was laid out.
    if (bounds && _target)
        transform().SetPosition(KeptInBounds(transform().Position()));
}

Engine::Vector2 CameraFollow::KeptInBounds(Engine::Vector2 p) const {
    const LevelBounds* level = _bounds.Get();
    if (!level)
        return p;
    // _camera is empty until Start has run, so an earlier call looks the camera up on its own
    // object.
    const Engine::Camera* camera = _camera ? _camera.Get() : gameObject().GetComponent<Engine::Camera>();
    if (!camera)
        return p;
    const Bounds2D b = level->WorldBounds();
    const float halfHeight = camera->OrthographicSize();
    const Engine::Vector2 half{halfHeight * camera->Aspect(), halfHeight};
    auto keep = [](float at, float lo, float hi, float halfView) {
        // For a level from 0 to 10, a half view of 3 keeps the camera between 3 and 7, while a
        // half view of 6 does not fit and gives the middle, 5. Testing the fit first also ensures
        // std::clamp never gets a lower limit above the upper one.
        return hi - lo <= 2 * halfView ? (lo + hi) / 2 : std::clamp(at, lo + halfView, hi - halfView);
    };
    return {keep(p.x, b.min.x, b.max.x, half.x), keep(p.y, b.min.y, b.max.y, half.y)};
}

Engine::Vector2 CameraFollow::Aim() const {
    return KeptInBounds({_focusArea.centre.x, _focusArea.centre.y + verticalOffset});
}

void CameraFollow::LateUpdate() {
    if (!_target)
        return;
    // The box has to move first, since the goal is read from its centre.
    _focusArea.Update(BoundsOf(*_target, _targetShape));
    Engine::Vector2 goal{_focusArea.centre.x, _focusArea.centre.y + verticalOffset};
    Engine::Vector2 p = transform().Position();
    float dt = Engine::Time::DeltaTime();
    p.x = Engine::Mathf::SmoothDamp(p.x, goal.x, _velocity.x, smoothing, dt);
    p.y = Engine::Mathf::SmoothDamp(p.y, goal.y, _velocity.y, smoothing, dt);
    // Clamped after the easing, so the ease itself is the plain follow; held at an edge, the
    // speed is dropped so none is stored up against it.
    const Engine::Vector2 kept = KeptInBounds(p);
    if (kept.x != p.x)
        _velocity.x = 0;
    if (kept.y != p.y)
        _velocity.y = 0;
    // A camera at rest is left untouched, so what watches its transform sees no move.
    if (kept != transform().Position())
        transform().SetPosition(kept);
}

ROACH_REGISTER_COMPONENT(CameraFollow, [](CameraFollow& c, Engine::FieldReader& r) {
    c.verticalOffset = r.Float("verticalOffset", c.verticalOffset);
    c.focusAreaSize = r.Vec2("focusAreaSize", c.focusAreaSize);
    // Only the sign can be checked while loading; the comparison with the collider's size waits
    // for Start.
    if (!(c.focusAreaSize.x > 0) || !(c.focusAreaSize.y > 0))
        r.Fail("focusAreaSize", "expected a positive width and height, larger than the player's collider");
    c.smoothing = r.Float("smoothing", c.smoothing, 0);
});

} // namespace Gameplay::Game::View
