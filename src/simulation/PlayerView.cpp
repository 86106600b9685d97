/*
 * Runs the player's lever use and the crouching collider. The trigger callbacks remember one
 * lever, Update decides each frame whether it can be used and reacts to the activate press, and
 * LateUpdate fits the collider to the entity's crouch flag. Update needs the entity bound by
 * Convert and the services passed to Construct, and skips the steps whose part is still absent.
 */
#include "simulation/PlayerView.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "level/Switcher.h"
#include "simulation/IInputService.h"
#include "tween/Manager.h"

namespace Gameplay::Game::View {

namespace {

/// Seconds between the activate press and the lever's flip (the gesture reaches it).
constexpr float InteractDelay = 0.5f;
/// Squared distance within which a lever behind the player can still be used.
constexpr float ReachBehindSquared = 2.0f;

} // namespace

void PlayerView::Inject(Di::DiContainer& c) {
    c.Invoke(*this, &PlayerView::Construct);
}

void PlayerView::Construct(Input::IInputService& inputService, Tween::Manager& tweens) {
    _inputService = &inputService;
    _tweens = &tweens;
}

void PlayerView::Convert(ECS::GameEntity* entity) {
    ViewWrapper::Convert(entity);
    entity->isPlayer(true);
    entity->AddAccelerationTimeAirborne(0.1f);
    entity->AddAccelerationTimeGrounded(0.1f);
    entity->AddDirection(ECS::Vector2(1, 0));
}

// The ears are detached first, because the base call deactivates this object and would hide its
// children with it.
void PlayerView::Destroy() {
    if (playerEars)
        playerEars->transform().SetParent(nullptr, true);
    ViewWrapper::Destroy();
}

Switcher* PlayerView::Interactable() const {
    return _interactable.Get();
}

// Colliders without a Switcher leave the remembered lever alone.
void PlayerView::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (auto* lever = other.gameObject().GetComponent<Switcher>())
        _interactable = lever;
}

void PlayerView::OnTriggerExit2D(Engine::Collider2D& other) {
    if (!other.gameObject().GetComponent<Switcher>())
        return;
    // Leaving any lever forgets the remembered one, even while still inside another.
    if (Switcher* lever = _interactable.Get())
        lever->CanBeActivated(false);
    _interactable = nullptr;
}

void PlayerView::Update() {
    Switcher* lever = _interactable.Get();
    ECS::GameEntity* entity = LiveEntity();
    if (!lever || !entity || !entity->hasDirection())
        return;

    Engine::Vector2 diff = lever->Position() - transform().Position();
    Engine::Vector2 n = diff.Normalized();
    bool crouched = entity->isCrouch();
    bool canActivate = false;
    if (!crouched) {
        ECS::Vector2 facing = entity->direction().Value;
        // The dot product is positive when the lever lies less than 90 degrees from the facing
        // direction. For a player at x = 0 facing right, with the lever at the same height: x = 3
        // gives 1 and passes; x = -1 gives -1, but its squared distance of 1 is below 2, so it
        // passes too; x = -2 has 4 and fails.
        canActivate = n.x * facing.x + n.y * facing.y > 0 || diff.SqrLength() < ReachBehindSquared;
    }
    // Sent every frame, so the highlight also goes out when the player ducks or turns away without
    // leaving the trigger.
    lever->CanBeActivated(canActivate);

    if (crouched || !_inputService || !_inputService->IsInteractButtonDown())
        return;
    // Only the flip depends on reach: a standing press with the lever out of reach still sets the
    // animation trigger below. The callback captures this, which is why the sequence is linked to
    // LifeToken().
    if (canActivate && _tweens) {
        // The lever flipped is the one remembered when the gesture ends, if any.
        _tweens->CreateSequence()
            .AppendInterval(InteractDelay)
            .AppendCallback([this] {
                if (Switcher* target = _interactable.Get())
                    target->Interact();
            })
            .SetLink(LifeToken());
    }
    if (entity->hasAnimator() && entity->animator().Controller)
        entity->animator().Controller->SetTrigger(activate);
}

// Having no live entity counts as standing, so a collider left in the crouch shape gets its
// standing shape back.
void PlayerView::LateUpdate() {
    ECS::GameEntity* entity = LiveEntity();
    CrouchShape(entity && entity->isCrouch());
}

// Acts only when the state changes. Measuring again during a crouch would save the crouch shape as
// the standing one, and the player could not get the old shape back.
void PlayerView::CrouchShape(bool crouched) {
    if (!body || crouched == _crouchShape)
        return;
    _crouchShape = crouched;
    if (crouched) {
        // The standing shape is whatever the collider has when the player first ducks.
        _standSize = body->Size();
        _standOffset = body->Offset();
        body->SetSize(crouchSize);
        body->SetOffset(crouchOffset);
    } else {
        body->SetSize(_standSize);
        body->SetOffset(_standOffset);
    }
}

ROACH_REGISTER_COMPONENT(PlayerView, [](PlayerView& v, Engine::FieldReader& r) {
    r.ObjectRef("playerEars", v.playerEars);
    r.ComponentRef("body", v.body);
    v.crouchSize = r.Vec2("crouchSize", v.crouchSize);
    if (v.crouchSize.x <= 0 || v.crouchSize.y <= 0)
        r.Fail("crouchSize", "both sides must be above 0");
    v.crouchOffset = r.Vec2("crouchOffset", v.crouchOffset);
});

} // namespace Gameplay::Game::View
