#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

namespace Engine {
class GameObject;
class LineRenderer;
} // namespace Engine

namespace Gameplay::Game::View {

/// A swinging saw: turns its blade's object about the pivot, clockwise for a positive
/// speed, and keeps the arm drawn between the two.
class Saw : public Engine::Component {
public:
    void Start() override;
    void Update() override;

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
    void DrawArm(Engine::Vector2 blade, Engine::Vector2 pivot);

    float _lastTurn = 0, _cos = 1, _sin = 0;
    // The arm's angle (degrees) and direction, turned with the swing while the blade is
    // where the swing put it (no arc tangent a frame).
    bool _armKnown = false;
    float _armAngle = 0, _armCos = 1, _armSin = 0;
};

} // namespace Gameplay::Game::View
