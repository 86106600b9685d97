/*
 * Passes animator parameters set on an entity to an engine animator. Convert hands this component
 * to the entity; each setter then goes through Target(), which takes the referenced animator or
 * looks on the same object, and does nothing when neither gives one.
 */
#include "simulation/AnimatorWrapper.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"

namespace Gameplay::Game::View {

Engine::Animator* AnimatorWrapper::FindTarget() {
    // A hit is kept in the field and not searched again; a miss leaves it null, so the next call
    // searches anew.
    _animator = gameObject().GetComponent<Engine::Animator>();
    return _animator;
}

void AnimatorWrapper::Convert(ECS::GameEntity* entity) {
    entity->AddAnimator(this);
}

void AnimatorWrapper::SetTrigger(int hash) {
    if (auto* a = Target())
        a->SetTrigger(hash);
}

void AnimatorWrapper::SetBool(int hash, bool value) {
    if (auto* a = Target())
        a->SetBool(hash, value);
}

void AnimatorWrapper::SetFloat(int hash, float value) {
    if (auto* a = Target())
        a->SetFloat(hash, value);
}

ROACH_REGISTER_COMPONENT(AnimatorWrapper, [](AnimatorWrapper& w, Engine::FieldReader& r) {
    r.ComponentRef("animator", w._animator);
});

} // namespace Gameplay::Game::View
