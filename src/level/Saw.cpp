#include "level/Saw.h"

#include "engine/ComponentRegistry.h"
#include "engine/Math.h"
#include "engine/GameObject.h"
#include "level/LevelContent.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"

#include <cmath>

namespace Gameplay::Game::View {

void Saw::Start() {
    if (_point && _saw)
        DrawArm(_saw->transform().Position(), _point->transform().Position());
}

void Saw::Update() {
    if (!_point || !_saw)
        return;
    // Our rotations are counter-clockwise: a positive speed turns the other way.
    float turn = -_speed * Engine::Time::DeltaTime();
    Engine::Transform& saw = _saw->transform();
    Engine::Vector2 pivot = _point->transform().Position();
    if (turn != _lastTurn) { // frames of one length turn by the same angle
        _lastTurn = turn;
        float r = turn * Engine::Mathf::Deg2Rad;
        _cos = std::cos(r);
        _sin = std::sin(r);
    }
    Engine::Vector2 arm = saw.Position() - pivot;
    const Engine::Vector2 blade =
        pivot + Engine::Vector2{arm.x * _cos - arm.y * _sin, arm.x * _sin + arm.y * _cos};
    saw.SetPosition(blade);
    saw.SetRotation(saw.Rotation() + turn);
    if (_armKnown) {
        _armAngle += turn;
        _armAngle += _armAngle > 180 ? -360.0f : _armAngle <= -180 ? 360.0f : 0.0f;
        float c = _armCos * _cos - _armSin * _sin;
        _armSin = _armSin * _cos + _armCos * _sin;
        _armCos = c;
    }
    // Drawn where the swing put the blade (only drawn: not read back through the parents).
    DrawArm(blade, pivot);
}

void Saw::DrawArm(Engine::Vector2 blade, Engine::Vector2 pivot) {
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
        float length = along.Length();
        // Something else moved the blade or the pivot (or rounding has added up): measure.
        if (!_armKnown || std::fabs(along.x * _armSin - along.y * _armCos) > 1e-4f * length ||
            along.x * _armCos + along.y * _armSin < 0) {
            _armKnown = length > 0;
            _armAngle = std::atan2(along.y, along.x) * Engine::Mathf::Rad2Deg;
            _armCos = _armKnown ? along.x / length : 1;
            _armSin = _armKnown ? along.y / length : 0;
        }
        Engine::Transform& arm = _arm->transform();
        arm.SetPosition(pivot);
        arm.SetRotation(_armAngle);
        arm.SetLocalScale({length, arm.LocalScale().y});
    }
}

ROACH_REGISTER_COMPONENT(Saw, [](Saw& s, Engine::FieldReader& r) {
    LevelContent::ReadOrSwitchOff(s, [&] {
        s._speed = r.Float("speed", s._speed);
        r.ObjectRef("point", s._point);
        r.ObjectRef("saw", s._saw);
        r.ObjectRef("arm", s._arm);
        r.ComponentRef("line", s._line);
    });
});

} // namespace Gameplay::Game::View
