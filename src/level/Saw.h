#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "level/internal/PoseStamp.h"

namespace Engine {
class GameObject;
class LineRenderer;
} // namespace Engine

namespace Gameplay::Game::View {

class SawObject;

/// A swinging saw: turns its blade's object about the pivot, clockwise for a positive
/// speed, and keeps the arm drawn between the two. A spinning blade (SawObject) on the
/// blade's object is turned from here, in the order the two would run on their own.
class Saw : public Engine::Component {
public:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    /// Its blade's SawObject is going: it is not turned from here any more.
    void BladeGone() { _spin = nullptr; }

    // Content.
    /// Degrees per second of scaled time.
    float _speed = 30;
    /// The pivot.
    Engine::GameObject* _point = nullptr;
    /// The blade's object.
    Engine::GameObject* _saw = nullptr;
    Engine::LineRenderer* _line = nullptr;
    /// A bar picture one world unit long with its pivot at its left end: laid from the
    /// pivot to the blade every frame (optional; the line draws the arm without it).
    Engine::GameObject* _arm = nullptr;

private:
    void TakeSpin();
    void ReleaseSpin();
    /// `parent` is the blade's parent and `above` its world rotation: an arm beside the
    /// blade is turned without reading them again.
    void DrawArm(Engine::Vector2 blade, Engine::Vector2 pivot, const Engine::Transform* parent, float above);
    /// The pivot's world position, read through its parents only when one of them moved.
    Engine::Vector2 PivotPosition();

    float _lastTurn = 0, _cos = 1, _sin = 0;
    SawObject* _spin = nullptr;
    bool _spinFirst = false; ///< the blade's spin was made first, so it turns before the swing
    bool _began = false;
    // The arm's angle (degrees) and direction, turned with the swing while the blade is
    // where the swing put it (no arc tangent a frame).
    bool _armKnown = false;
    float _armAngle = 0, _armCos = 1, _armSin = 0;
    Internal::PoseStamp _pivotStamp;
    Engine::Vector2 _pivot{};
    // The arm as last laid: while neither it nor its parents changed since and the pivot
    // stands where it stood, its position is already the pivot's.
    Internal::PoseStamp _armStamp;
    Engine::Vector2 _armAt{};
};

} // namespace Gameplay::Game::View
