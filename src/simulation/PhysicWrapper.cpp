/*
 * Connects an entity to the Rigidbody2D on the same object. Convert registers this component as
 * the entity's physics controller and hands over the probe radii and the layer mask; from then on
 * velocity goes straight to and from the body, and probe points are read from the scene at each
 * call. The body pointer is looked up on first need and then cached, so Convert and Awake may run
 * in either order.
 */
#include "simulation/PhysicWrapper.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody2D.h"

namespace Gameplay::Game::View {

void PhysicWrapper::Awake() {
    Body();
}

// Const so that Velocity() can reach it, hence the mutable cache and flag. A miss leaves _body
// null, so the next Body() call searches again and can still find a body added later.
Engine::Rigidbody2D* PhysicWrapper::FindBody() const {
    _body = gameObject().GetComponent<Engine::Rigidbody2D>();
    if (!_body && !_warnedNoBody) {
        _warnedNoBody = true;
        Engine::Log::Error("PhysicWrapper on '" + gameObject().Name() +
                           "' needs a Rigidbody2D on the same object");
    }
    return _body;
}

void PhysicWrapper::Convert(ECS::GameEntity* entity) {
    Body();
    entity->AddPhysic(this);
    // Ground and wall detection share one layer mask and differ only in radius.
    entity->AddGroundDetector(_groundDetectorRadius, _whatIsGround);
    entity->AddWallDetector(_wallDetectorRadius, _whatIsGround);
}

ECS::Vector2 PhysicWrapper::PointOf(const Engine::GameObject* probe) const {
    // A probe left out of the layout sits on the object itself.
    Engine::Vector2 p = probe ? probe->transform().Position() : transform().Position();
    return {p.x, p.y};
}

ECS::Vector2 PhysicWrapper::GroundPosition() const {
    return PointOf(_groundChecker);
}
ECS::Vector2 PhysicWrapper::WallDetectorUp() const {
    return PointOf(_wallDetectorUp);
}
ECS::Vector2 PhysicWrapper::WallDetectorDown() const {
    return PointOf(_wallDetectorDown);
}

ECS::Vector2 PhysicWrapper::Velocity() const {
    Engine::Rigidbody2D* body = Body();
    if (!body)
        return {};
    Engine::Vector2 v = body->Velocity();
    return {v.x, v.y};
}

// Without a body the new velocity is dropped.
void PhysicWrapper::SetVelocity(ECS::Vector2 velocity) {
    if (Engine::Rigidbody2D* body = Body())
        body->SetVelocity({velocity.x, velocity.y});
}

ROACH_REGISTER_COMPONENT(PhysicWrapper, [](PhysicWrapper& p, Engine::FieldReader& r) {
    r.ObjectRef("groundChecker", p._groundChecker);
    r.ObjectRef("wallDetectorUp", p._wallDetectorUp);
    r.ObjectRef("wallDetectorDown", p._wallDetectorDown);
    // When the field is absent the mask keeps its initial value; a list that is present replaces
    // the mask completely, it does not add to it.
    if (r.Has("whatIsGround")) {
        std::uint32_t mask = 0;
        for (const std::string& name : r.Strings("whatIsGround")) {
            int layer = Engine::LayerMask::NameToLayer(name);
            if (layer < 0)
                r.Fail("whatIsGround", "'" + name + "' is not a layer of the \"physics.layers\" setting");
            // Layer n becomes bit n, so layers 3 and 5 give 8 | 32 = 40.
            mask |= 1u << layer;
        }
        p._whatIsGround = mask;
    }
    p._groundDetectorRadius = r.Float("groundDetectorRadius", p._groundDetectorRadius, 0);
    p._wallDetectorRadius = r.Float("wallDetectorRadius", p._wallDetectorRadius, 0);
});

} // namespace Gameplay::Game::View
