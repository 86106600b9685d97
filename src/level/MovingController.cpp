#include "level/MovingController.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/Transform.h"
#include "level/LevelContent.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Gameplay::Game::View {

void MovingController::Start() {
    Engine::Vector2 origin = transform().Position();
    _globalWaypoints.resize(localWaypoints.size());
    for (std::size_t i = 0; i < localWaypoints.size(); ++i)
        _globalWaypoints[i] = localWaypoints[i] + origin;
}

void MovingController::Update() {
    // Resting: no step, and the transform is left untouched, so the physics has nothing
    // to look at again.
    if (!_movingAtStart || !MayStep())
        return;
    // The path is in world positions, so the step is applied in world axes (a rotated
    // object still follows its waypoints).
    Engine::Transform& t = transform();
    const Engine::Vector2 now = t.Position(); // read once: the step is taken from it
    t.SetPosition(now + Step(now));
}

Engine::Vector2 MovingController::CalculatePlatformMovement() {
    return MayStep() ? Step(transform().Position()) : Engine::Vector2{};
}

bool MovingController::MayStep() const {
    return _globalWaypoints.size() >= 2 && Engine::Time::GameTime() >= _nextMoveTime;
}

Engine::Vector2 MovingController::Step(Engine::Vector2 now) {
    // No division of whole numbers a frame: the index only ever steps by one.
    const int count = static_cast<int>(_globalWaypoints.size());
    if (_fromWaypointIndex >= count)
        _fromWaypointIndex %= count;
    const int to = _fromWaypointIndex + 1 < count ? _fromWaypointIndex + 1 : 0;
    Engine::Vector2 from = _globalWaypoints[static_cast<std::size_t>(_fromWaypointIndex)];
    Engine::Vector2 target = _globalWaypoints[static_cast<std::size_t>(to)];
    if (_isStartMove) {
        _isStartMove = false;
        _legLength = Engine::Vector2::Distance(from, target); // a leg keeps its ends
        OnChangeWaypoint(_fromWaypointIndex);
    }
    _percentBetweenWaypoints += Engine::Time::DeltaTime() * speed / _legLength;
    _percentBetweenWaypoints = Engine::Mathf::Clamp01(_percentBetweenWaypoints);
    float eased = Ease(_percentBetweenWaypoints);
    Engine::Vector2 position = Engine::Vector2::Lerp(from, target, Engine::Mathf::Clamp01(eased));
    OnProgress(_percentBetweenWaypoints);
    if (_percentBetweenWaypoints >= 1) {
        _percentBetweenWaypoints = 0;
        _isStartMove = true;
        ++_fromWaypointIndex;
        if (!cyclic && _fromWaypointIndex >= count - 1) {
            _fromWaypointIndex = 0;
            std::reverse(_globalWaypoints.begin(), _globalWaypoints.end());
        }
        _nextMoveTime = Engine::Time::GameTime() + waitTime;
    }
    return position - now;
}

namespace {

// x^a for the ease's exponents (1..3): the whole and half powers the shipped platforms and
// lifts use come from products and a square root, far cheaper than pow each frame.
float EasePower(float x, float a) {
    if (a == 2.0f)
        return x * x;
    if (a == 2.5f)
        return x * x * std::sqrt(x);
    if (a == 1.5f)
        return x * std::sqrt(x);
    if (a == 3.0f)
        return x * x * x;
    if (a == 1.0f)
        return x;
    return std::pow(x, a);
}

} // namespace

float MovingController::Ease(float x) const {
    float a = easeAmount + 1;
    float up = EasePower(x, a);
    return up / (up + EasePower(1 - x, a));
}

std::string MovingController::PathFault(const std::vector<Engine::Vector2>& waypoints, bool cyclic) {
    if (waypoints.size() < 2)
        return "a path needs at least two waypoints, got " + std::to_string(waypoints.size());
    for (std::size_t i = 0; i + 1 < waypoints.size(); ++i)
        if (waypoints[i] == waypoints[i + 1])
            return "waypoints " + std::to_string(i) + " and " + std::to_string(i + 1) +
                   " are at the same place (a leg of zero length)";
    if (cyclic && waypoints.front() == waypoints.back())
        return "the last waypoint is where the first is, and a cyclic path runs from one to the other";
    return "";
}

void ReadMovingFields(MovingController& m, Engine::FieldReader& r) {
    m.speed = r.Float("speed", m.speed);
    m.waitTime = r.Float("waitTime", m.waitTime);
    m.easeAmount = r.Float("easeAmount", m.easeAmount);
    m.cyclic = r.Bool("cyclic", m.cyclic);
    m._movingAtStart = r.Bool("movingAtStart", m._movingAtStart);
    std::vector<Engine::Vector2> path = r.Vec2List("localWaypoints");
    std::string fault = MovingController::PathFault(path, m.cyclic);
    if (!fault.empty())
        r.Fail("localWaypoints", fault);
    m.localWaypoints = std::move(path);
}

ROACH_REGISTER_COMPONENT(MovingController, [](MovingController& m, Engine::FieldReader& r) {
    LevelContent::ReadOrSwitchOff(m, [&] { ReadMovingFields(m, r); });
});

} // namespace Gameplay::Game::View
