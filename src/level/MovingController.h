#pragma once

#include "engine/Math.h"
#include "level/InteractableItemAction.h"

#include <string>
#include <vector>

namespace Engine {
class FieldReader;
}

namespace Gameplay::Game::View {

/// Moves its object along waypoints at `speed` with an eased profile, resting `waitTime`
/// seconds at every waypoint reached: round and round when `cyclic`, else back and forth
/// (resting at both ends). A lever's Do and Undo both flip it between moving and stopped;
/// a stop keeps the leg's progress.
///
/// Content is refused (the component switched off) unless there are at least two
/// waypoints and no leg has zero length: each step divides by the leg's length.
class MovingController : public InteractableItemAction {
public:
    void Do() override { _movingAtStart = !_movingAtStart; }
    void Undo() override { _movingAtStart = !_movingAtStart; }

    /// Takes the path into world positions (the offsets from where the object stands now).
    void Start() override;
    void Update() override;

    /// The world displacement for this frame (zero while resting).
    Engine::Vector2 CalculatePlatformMovement();
    /// Fraction of the leg covered at progress x (0..1): with a = easeAmount + 1,
    /// x^a / (x^a + (1 - x)^a).
    float Ease(float x) const;

    bool IsMoving() const { return _movingAtStart; }
    /// The path in world positions, in the order it is run now (a back-and-forth path is
    /// reversed at each end).
    const std::vector<Engine::Vector2>& GlobalWaypoints() const { return _globalWaypoints; }
    int FromWaypointIndex() const { return _fromWaypointIndex; }
    float PercentBetweenWaypoints() const { return _percentBetweenWaypoints; }

    // Content.
    /// Offsets from the object's position at start.
    std::vector<Engine::Vector2> localWaypoints;
    /// World units per second along a leg.
    float speed = 2;
    bool cyclic = false;
    /// Seconds of rest at every waypoint reached.
    float waitTime = 0.5f;
    /// 0..2: 0 moves at one speed, more starts and stops more gently.
    float easeAmount = 0;
    bool _movingAtStart = true;

    /// Why `waypoints` cannot be a path (or "" when it can): fewer than two points, or two
    /// consecutive ones (last and first too, for a cyclic path) at the same place.
    static std::string PathFault(const std::vector<Engine::Vector2>& waypoints, bool cyclic);

protected:
    /// A leg departs from waypoint `toPoint` (its first frame of travel).
    virtual void OnChangeWaypoint(int /*toPoint*/) {}
    /// Every frame of travel, with the leg's progress (0..1; exactly 1 on its last frame).
    virtual void OnProgress(float /*progress*/) {}

private:
    /// The frame's displacement from `now`, the object's world position (travelling).
    Engine::Vector2 Step(Engine::Vector2 now);
    /// A path to follow and no rest to wait out.
    bool MayStep() const;

    int _fromWaypointIndex = 0;
    float _percentBetweenWaypoints = 0;
    /// Game time before which the object rests.
    double _nextMoveTime = 0;
    std::vector<Engine::Vector2> _globalWaypoints;
    bool _isStartMove = true;
    float _legLength = 0; ///< of the leg under way, measured as it departs
};

/// Reads a moving object's fields (speed, waitTime, easeAmount, cyclic, movingAtStart,
/// localWaypoints), refusing an unusable path.
void ReadMovingFields(MovingController& m, Engine::FieldReader& r);

} // namespace Gameplay::Game::View
