#pragma once

#include "di/DiContainer.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "level/IPlayerView.h"
#include "simulation/ViewWrapper.h"

namespace Engine {
class CapsuleCollider2D;
class Transform;
} // namespace Engine
namespace Tween {
class Manager;
}
namespace Gameplay::Game::Input {
class IInputService;
}

namespace Gameplay::Game::View {

class Switcher;

/// The player's view: converts the player's object into the player entity and lets the
/// player use levers. Inside a lever's trigger the lever is highlighted while the player
/// may use it (not crouched, and facing it or within sqrt(2) units); pressing activate
/// then plays the "activate" animation at once and flips the lever 0.5 s later.
/// While the player crouches its body collider takes the lower crouch shape, so a shelf
/// too low to stand under can be crossed crouched; it gets the standing shape back when
/// the player stands up.
class PlayerView : public ViewWrapper, public IPlayerView {
public:
    /// Animator trigger of the activate gesture.
    static constexpr int activate = Engine::Animator::StringToHash("activate");

    void Inject(Di::DiContainer& c) override;
    void Construct(Input::IInputService& inputService, Tween::Manager& tweens);

    /// The view's share, then the player's: Player flag, smoothing times 0.1 s, facing right.
    void Convert(ECS::GameEntity* entity) override;
    /// Lets go of the ears (they stay where they are, visible), then hides the player.
    void Destroy() override;
    ECS::GameEntity* Entity() const override { return LiveEntity(); }
    /// The lever whose trigger the player entered last, or null.
    Switcher* Interactable() const;

    void Update() override;
    /// Runs after the frame's systems: the shape of this frame's crouch goes into the
    /// next physics step.
    void LateUpdate() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

    // Content.
    Engine::GameObject* playerEars = nullptr;
    /// The collider that changes shape while crouched; none: crouching keeps the shape.
    Engine::CapsuleCollider2D* body = nullptr;
    Engine::Vector2 crouchSize{1, 0.3f};
    Engine::Vector2 crouchOffset{0, -0.22f};

private:
    void CrouchShape(bool crouched);

    bool _crouchShape = false;
    Engine::Vector2 _standSize{};
    Engine::Vector2 _standOffset{};
    Engine::Ref<Switcher> _interactable;
    Input::IInputService* _inputService = nullptr;
    Tween::Manager* _tweens = nullptr;
};

} // namespace Gameplay::Game::View
