#include "level/CameraFollow.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SmoothDamp.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "level/IPlayerView.h"

#include <cmath>

namespace Gameplay::Game::View {

Bounds2D CameraFollow::BoundsOf(const Engine::Collider2D& collider) {
    const Engine::Transform& t = collider.transform();
    Engine::Vector2 scale = t.LossyScale();
    scale = {std::fabs(scale.x), std::fabs(scale.y)};
    Engine::Vector2 half{};
    if (auto* box = dynamic_cast<const Engine::BoxCollider2D*>(&collider))
        half = box->Size() * 0.5f;
    else if (auto* cap = dynamic_cast<const Engine::CapsuleCollider2D*>(&collider))
        half = cap->Size() * 0.5f;
    else if (auto* circle = dynamic_cast<const Engine::CircleCollider2D*>(&collider))
        half = {circle->Radius(), circle->Radius()};
    Engine::Vector2 offset = t.TransformPoint(collider.Offset()) - t.Position();
    Engine::Vector2 centre = t.Position() + offset;
    Engine::Vector2 extent = Engine::Vector2::Scale(half, scale);
    return {centre - extent, centre + extent};
}

void CameraFollow::Start() {
    IPlayerView* player = gameObject().scene().FindObjectOfType<IPlayerView>();
    auto* playerComponent = dynamic_cast<Engine::Component*>(player);
    Engine::Collider2D* collider =
        playerComponent ? playerComponent->gameObject().GetComponent<Engine::Collider2D>() : nullptr;
    if (!collider) {
        Engine::Log::Error("CameraFollow on '" + gameObject().Name() +
                           "': the scene holds no player with a 2D collider to follow");
        return;
    }
    _target = collider;
    _focusArea = FocusArea(BoundsOf(*collider), focusAreaSize);
    InitialPositionSetup(BoundsOf(*collider));
}

void CameraFollow::InitialPositionSetup(const Bounds2D& targetBounds) {
    _focusArea.Update(targetBounds);
    transform().SetPosition({_focusArea.centre.x, _focusArea.centre.y + verticalOffset});
}

void CameraFollow::LateUpdate() {
    if (!_target)
        return;
    _focusArea.Update(BoundsOf(*_target));
    Engine::Vector2 goal{_focusArea.centre.x, _focusArea.centre.y + verticalOffset};
    Engine::Vector2 p = transform().Position();
    float dt = Engine::Time::DeltaTime();
    p.x = Engine::Mathf::SmoothDamp(p.x, goal.x, _velocity.x, smoothing, dt);
    p.y = Engine::Mathf::SmoothDamp(p.y, goal.y, _velocity.y, smoothing, dt);
    transform().SetPosition(p);
}

ROACH_REGISTER_COMPONENT(CameraFollow, [](CameraFollow& c, Engine::FieldReader& r) {
    c.verticalOffset = r.Float("verticalOffset", c.verticalOffset);
    c.focusAreaSize = r.Vec2("focusAreaSize", c.focusAreaSize);
    if (!(c.focusAreaSize.x > 0) || !(c.focusAreaSize.y > 0))
        r.Fail("focusAreaSize", "expected a positive width and height, larger than the player's collider");
    c.smoothing = r.Float("smoothing", c.smoothing, 0);
});

} // namespace Gameplay::Game::View
