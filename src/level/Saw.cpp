#include "level/Saw.h"

#include "engine/ComponentRegistry.h"
#include "engine/Math.h"
#include "engine/GameObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"

#include <cmath>

namespace Gameplay::Game::View {

namespace {

Engine::Vector2 Rotated(Engine::Vector2 v, float degrees) {
    float r = degrees * Engine::Mathf::Deg2Rad;
    float c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

} // namespace

void Saw::Start() {
    DrawArm();
}

void Saw::Update() {
    if (!_point || !_saw)
        return;
    // Our rotations are counter-clockwise: a positive speed turns the other way.
    float turn = -_speed * Engine::Time::DeltaTime();
    Engine::Transform& saw = _saw->transform();
    Engine::Vector2 pivot = _point->transform().Position();
    saw.SetPosition(pivot + Rotated(saw.Position() - pivot, turn));
    saw.SetRotation(saw.Rotation() + turn);
    DrawArm();
}

void Saw::DrawArm() {
    if (!_point || !_saw)
        return;
    Engine::Vector2 blade = _saw->transform().Position();
    Engine::Vector2 pivot = _point->transform().Position();
    if (_line) {
        if (_line->PositionCount() == 2) { // set in place: no new list every frame
            _line->SetPosition(0, blade);
            _line->SetPosition(1, pivot);
        } else {
            _line->SetPositions({blade, pivot});
        }
    }
    if (_arm) {
        Engine::Vector2 along = blade - pivot;
        Engine::Transform& arm = _arm->transform();
        arm.SetPosition(pivot);
        arm.SetRotation(std::atan2(along.y, along.x) * Engine::Mathf::Rad2Deg);
        arm.SetLocalScale({along.Length(), arm.LocalScale().y});
    }
}

ROACH_REGISTER_COMPONENT(Saw, [](Saw& s, Engine::FieldReader& r) {
    s._speed = r.Float("speed", s._speed, -3600, 3600);
    r.ObjectRef("point", s._point);
    r.ObjectRef("saw", s._saw);
    r.ObjectRef("arm", s._arm);
    r.ComponentRef("line", s._line);
});

} // namespace Gameplay::Game::View
