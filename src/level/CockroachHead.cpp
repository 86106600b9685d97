#include "level/CockroachHead.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/ComponentCast.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "level/WinTrigger.h"
#include "level/internal/LayerField.h"
#include "social/GameSocialService.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Gameplay::Game::View {

void CockroachHead::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &CockroachHead::Construct);
}

void CockroachHead::Start() {
    _zoneShapes.reserve(4); // a level has one zone: listing it again takes nothing from the heap
    auto cameras = gameObject().scene().FindObjectsOfType<Engine::Camera>();
    if (cameras.size() > 2) {
        Engine::Log::Error("Scene should contains only two cameras");
        _eat = true;
        return;
    }
    if (cameras.size() < 2) {
        // Nothing to map between: the head has no way to see the level.
        Engine::Log::Error("Crew head on '" + gameObject().Name() +
                           "': the scene needs a gameplay camera and a UI camera; the head is off");
        _eat = true;
        return;
    }
    _uiCamera = cameras[1];
    _gameplayCamera = cameras[0];
    if (_uiCamera->gameObject().CompareTag("GamePlayCamera"))
        std::swap(_uiCamera, _gameplayCamera);
}

Engine::Vector2 CockroachHead::UiPositionToGameplayWithTwoCameras() const {
    Engine::Vector2 screen = _uiCamera->WorldToScreenPoint(transform().Position());
    return _gameplayCamera->ScreenToWorldPoint(screen);
}

void CockroachHead::CollectZones() {
    const Engine::Scene& scene = gameObject().scene();
    _zoneShapes.clear();
    for (const WinTrigger* zone : WinTrigger::All()) {
        if (!zone->IsAttached() || &zone->gameObject().scene() != &scene)
            continue;
        for (const auto& c : zone->gameObject().Components()) {
            const auto* collider = Engine::ComponentCast<Engine::Collider2D>(c.get());
            if (!collider || collider->IsDestroyPending())
                continue; // a dying collider is out of the world's answers
            _zoneShapes.push_back({collider, Internal::ShapeOf(*collider)});
        }
    }
    _zonesMakeup = scene.Makeup();
    _zonesStamp = ~0ull; // placed afresh below
}

bool CockroachHead::MayFindAZone(Engine::Vector2 at) {
    // The simulation's skin around polygons and float rounding, with room to spare.
    constexpr float Slack = 0.05f;
    if (gameObject().scene().Makeup() != _zonesMakeup)
        CollectZones();
    std::uint64_t stamp = Engine::Transform::HierarchyVersion();
    for (const ZoneShape& z : _zoneShapes)
        for (const Engine::Transform* t = &z.collider->transform(); t; t = t->Parent())
            stamp += t->Version();
    bool moved = stamp != _zonesStamp;
    _zonesStamp = stamp;
    // The world takes a zone's move in at its next step; until then its answer is the old
    // place's, so it is asked as before (frames without a step: a fast display, slow time).
    if (moved)
        _zonesMovedAtStep = _world->StepCount();
    const bool worldBehind = _world->StepCount() == _zonesMovedAtStep;
    bool near = false;
    for (ZoneShape& z : _zoneShapes) {
        const Engine::Vector2 half = Internal::HalfSizeOf(*z.collider, z.kind);
        if (moved || half != z.half || z.offset != z.collider->Offset()) {
            moved = true;
            z.half = half;
            z.offset = z.collider->Offset();
            z.centre = z.collider->transform().TransformPoint(z.offset);
            // As far as the shape reaches from its centre: its size times every scale above
            // it (a turn keeps lengths); unknown when the shape's size is not known here.
            float reach = z.kind == Internal::ColliderShape::Circle ? half.x : half.Length();
            for (const Engine::Transform* t = &z.collider->transform(); t; t = t->Parent()) {
                const Engine::Vector2 scale = t->LocalScale();
                reach *= std::max(std::fabs(scale.x), std::fabs(scale.y));
            }
            z.reach = z.kind != Internal::ColliderShape::Other && std::isfinite(reach) ? reach : -1;
        }
        const float within = z.reach + _radius + Slack;
        near = near || z.reach < 0 || !((at - z.centre).SqrLength() > within * within);
    }
    return near || moved || worldBehind;
}

void CockroachHead::Update() {
    if (_eat || !_uiCamera || !_gameplayCamera)
        return;
    // The head's own scene's world: a persistent scene stepped after it must not answer.
    if (!_world)
        _world = gameObject().scene().FindFeature<Engine::PhysicsWorld>();
    if (!_world)
        return;
    const Engine::Vector2 at = UiPositionToGameplayWithTwoCameras();
    if (!MayFindAZone(at))
        return;
    Engine::Collider2D* found = _world->OverlapCircle(at, _radius, _whatCanEat);
    if (found && found->gameObject().GetComponent<WinTrigger>()) {
        _eat = true;
        ReportEat();
    }
}

void CockroachHead::ReportEat() {
    if (_socialService)
        _socialService->ReportFatCockroach();
}

ROACH_REGISTER_COMPONENT(CockroachHead, [](CockroachHead& h, Engine::FieldReader& r) {
    h._whatCanEat = Internal::ReadLayers(r, "whatCanEat", h._whatCanEat);
    h._radius = r.Float("radius", h._radius, 0);
});

} // namespace Gameplay::Game::View
