#include "level/CockroachHead.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "level/WinTrigger.h"
#include "level/internal/LayerField.h"
#include "social/GameSocialService.h"

#include <utility>

namespace Gameplay::Game::View {

void CockroachHead::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &CockroachHead::Construct);
}

void CockroachHead::Start() {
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

void CockroachHead::Update() {
    if (_eat || !_uiCamera || !_gameplayCamera)
        return;
    // The head's own scene's world: a persistent scene stepped after it must not answer.
    if (!_world)
        _world = gameObject().scene().FindFeature<Engine::PhysicsWorld>();
    if (!_world)
        return;
    Engine::Collider2D* found =
        _world->OverlapCircle(UiPositionToGameplayWithTwoCameras(), _radius, _whatCanEat);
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
