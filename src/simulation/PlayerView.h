#pragma once

#include "di/DiContainer.h"
#include "engine/Object.h"
#include "engine/anim/Animator.h"
#include "level/IPlayerView.h"
#include "simulation/ViewWrapper.h"

namespace Engine {
class Transform;
}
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
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;

    // Content.
    Engine::GameObject* playerEars = nullptr;

private:
    Engine::Ref<Switcher> _interactable;
    Input::IInputService* _inputService = nullptr;
    Tween::Manager* _tweens = nullptr;
};

} // namespace Gameplay::Game::View
