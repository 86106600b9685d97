#include "level/Saw.h"

#include "engine/ComponentRegistry.h"
#include "engine/Math.h"
#include "engine/GameObject.h"
#include "level/LevelContent.h"
#include "level/SawObject.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "engine/render/LineRenderer.h"

#include <cmath>
#include <cstring>

namespace Gameplay::Game::View {

void Saw::Start() {
    _began = true;
    TakeSpin();
    if (_point && _saw) {
        const Engine::Transform* parent = _saw->transform().Parent();
        DrawArm(_saw->transform().Position(), _point->transform().Position(), parent,
                parent ? parent->Rotation() : 0);
    }
}

void Saw::OnEnable() {
    if (_began) // at the first enabling the blade may not be built yet: Start takes it
        TakeSpin();
}

void Saw::OnDisable() {
    ReleaseSpin();
}

void Saw::TakeSpin() {
    // Only an awoken blade says when it goes; one that is not (an inactive blade) turns
    // on its own.
    SawObject* spin = _saw ? _saw->GetComponent<SawObject>() : nullptr;
    if (spin && !spin->Awoken())
        spin = nullptr;
    if (spin == _spin)
        return;
    ReleaseSpin();
    if (!spin)
        return;
    _spin = spin;
    // Both would run in the order they were made in; ids count down from the first.
    _spinFirst = spin->GetInstanceID() > GetInstanceID();
    spin->DriveFrom(this);
}

void Saw::ReleaseSpin() {
    if (_spin)
        _spin->DriveFrom(nullptr);
    _spin = nullptr;
}

void Saw::Update() {
    // The blade's own spin, when it is turned from here (see SawObject::DriveFrom).
    const bool spin = _spin && _spin->Runs();
    if (!_point || !_saw) {
        if (spin)
            _spin->Turn();
        return;
    }
    // Our rotations are counter-clockwise: a positive speed turns the other way.
    float turn = -_speed * Engine::Time::DeltaTime();
    Engine::Transform& saw = _saw->transform();
    Engine::Vector2 pivot = PivotPosition();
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
    // The swing's turn and the spin in one write, each with the arithmetic its own world
    // rotation write would do (world = the parent's + local), in the order they would run.
    const Engine::Transform* parent = saw.Parent();
    const float above = parent ? parent->Rotation() : 0;
    auto turned = [&](float local, float by) { return parent ? above + local + by - above : local + by; };
    float local = saw.LocalRotation();
    const float spinBy = spin ? _spin->TurnStep() : 0;
    if (spin && _spinFirst)
        local = turned(local, spinBy);
    local = turned(local, turn);
    if (spin && !_spinFirst)
        local = turned(local, spinBy);
    saw.SetLocalRotation(local);
    if (_armKnown) {
        _armAngle += turn;
        _armAngle += _armAngle > 180 ? -360.0f : _armAngle <= -180 ? 360.0f : 0.0f;
        float c = _armCos * _cos - _armSin * _sin;
        _armSin = _armSin * _cos + _armCos * _sin;
        _armCos = c;
    }
    // Drawn where the swing put the blade (only drawn: not read back through the parents).
    DrawArm(blade, pivot, parent, above);
}

Engine::Vector2 Saw::PivotPosition() {
    const Engine::Transform& t = _point->transform();
    Internal::PoseStamp stamp = Internal::PoseStamp::Of(t);
    if (stamp != _pivotStamp) {
        _pivotStamp = stamp;
        _pivot = t.Position();
    }
    return _pivot;
}

[[gnu::always_inline]] inline void Saw::DrawArm(Engine::Vector2 blade, Engine::Vector2 pivot,
                                                const Engine::Transform* parent, float above) {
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
        const Internal::PoseStamp stamp = Internal::PoseStamp::Of(arm);
        const std::uint64_t own = arm.Version();
        // Nothing touched the arm or its parents since it was laid: what did not change
        // is not set again.
        const bool laid = stamp == _armStamp;
        if (!laid || std::memcmp(&pivot, &_armAt, sizeof pivot) != 0) {
            arm.SetPosition(pivot);
            _armAt = pivot;
        }
        if (arm.Parent() == parent) // what SetRotation does, with the parent's turn at hand
            arm.SetLocalRotation(parent ? _armAngle - above : _armAngle);
        else
            arm.SetRotation(_armAngle);
        arm.SetLocalScale({length, arm.LocalScale().y});
        // Only the arm's own values changed here.
        _armStamp = {stamp.hierarchy, stamp.versions - own + arm.Version()};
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
