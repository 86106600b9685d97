#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/physics/LayerMask.h"
#include "level/internal/ColliderShape.h"

#include <cstdint>
#include <vector>

namespace Engine {
class Camera;
class Collider2D;
class PhysicsWorld;
} // namespace Engine

namespace Gameplay::Social {
class GameSocialService;
}

namespace Gameplay::Game::View {

/// A probe at a crew member's head. The crew lives in the UI camera's world; the head
/// maps its place through the screen into the gameplay camera's world, and the first
/// time it finds the level's win zone there it reports the achievement. Reports once.
///
/// Its scene must hold exactly two active cameras, the gameplay one tagged
/// "GamePlayCamera"; with more the head logs "Scene should contains only two cameras"
/// and never reports. Cameras of other scenes (the project's own) are not counted.
class CockroachHead : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    /// Without a social service the head still notices the zone, and reports nowhere.
    void Construct(Social::GameSocialService* socialService) { _socialService = socialService; }

    void Start() override;
    void Update() override;

    /// The head's world position as the gameplay camera sees the same screen point.
    Engine::Vector2 UiPositionToGameplayWithTwoCameras() const;
    void ReportEat();
    /// Has reported, or was disabled at start.
    bool Eaten() const { return _eat; }

    // Content.
    /// The win zone's layers.
    Engine::LayerMask _whatCanEat = Engine::LayerMask::Of(0);
    /// Probe radius, gameplay world units.
    float _radius = 0.1f;

private:
    /// False only when the probe at `at` surely touches no win zone's collider, so the
    /// world need not be asked: every zone of the scene lies farther off than its shape
    /// reaches, and none moved or changed shape since the last look (the world may not
    /// have caught up with it yet).
    bool MayFindAZone(Engine::Vector2 at);
    /// Lists the colliders of the scene's zones afresh.
    void CollectZones();

    struct ZoneShape {
        const Engine::Collider2D* collider = nullptr;
        Internal::ColliderShape kind = Internal::ColliderShape::Other;
        Engine::Vector2 half{}, offset{}, centre{}; ///< as last looked at
        float reach = -1;                           ///< <0: not known, the world is asked
    };
    std::vector<ZoneShape> _zoneShapes;
    /// The scene's make-up they were listed at: a zone or collider made or marked to go moves it.
    std::uint64_t _zonesMakeup = ~0ull;
    std::uint64_t _zonesStamp = ~0ull;   ///< their transforms' versions at the last look
    std::uint64_t _zonesMovedAtStep = 0; ///< the world's step count when they last moved
    /// The scene's world once found: it lives as long as the scene, and looking it up
    /// by type for every member every frame cost as much as the mapping.
    Engine::PhysicsWorld* _world = nullptr;
    Engine::Camera* _uiCamera = nullptr;
    Engine::Camera* _gameplayCamera = nullptr;
    bool _eat = false;
    Social::GameSocialService* _socialService = nullptr;
};

} // namespace Gameplay::Game::View
