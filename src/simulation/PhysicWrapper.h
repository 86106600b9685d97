#pragma once

#include "core/IConvertToEntity.h"
#include "engine/Component.h"
#include "world/GameEntity.h"
#include "world/IPhysicController.h"

#include <cstdint>

namespace Engine {
class GameObject;
class Rigidbody2D;
} // namespace Engine

namespace Gameplay::Game::View {

/// The entity's rigid body and the three probe points (feet, head top, head bottom),
/// with the probes' radii and the layers that count as ground or ceiling. Needs a
/// Rigidbody2D on the same object.
class PhysicWrapper : public Engine::Component,
                      public Varnel::Core::Converters::IConvertToEntity<ECS::GameEntity>,
                      public ECS::IPhysicController {
public:
    /// Physic, GroundDetector and WallDetector.
    void Convert(ECS::GameEntity* entity) override;

    ECS::Vector2 GroundPosition() const override;
    ECS::Vector2 WallDetectorUp() const override;
    ECS::Vector2 WallDetectorDown() const override;
    /// World units per second; zero (and logged once) without a body.
    ECS::Vector2 Velocity() const override;
    void SetVelocity(ECS::Vector2 velocity) override;

    void Awake() override;

    // Content.
    Engine::GameObject* _groundChecker = nullptr;
    Engine::GameObject* _wallDetectorUp = nullptr;
    Engine::GameObject* _wallDetectorDown = nullptr;
    std::uint32_t _whatIsGround = 0;
    float _groundDetectorRadius = 0.03f;
    float _wallDetectorRadius = 0.03f;

private:
    Engine::Rigidbody2D* Body() const { return _body != nullptr ? _body : FindBody(); }
    Engine::Rigidbody2D* FindBody() const;
    ECS::Vector2 PointOf(const Engine::GameObject* probe) const;

    mutable Engine::Rigidbody2D* _body = nullptr;
    mutable bool _warnedNoBody = false;
};

} // namespace Gameplay::Game::View
