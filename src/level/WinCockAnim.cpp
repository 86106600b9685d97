/*
 * Fires the animator's "Win" trigger when the component starts, and does nothing without an
 * animator.
 */
#include "level/WinCockAnim.h"

#include "engine/ComponentRegistry.h"
#include "engine/anim/Animator.h"

namespace Gameplay::Game::View {

// Hashed once, so Start passes a ready number.
const int WinCockAnim::Win = Engine::Animator::StringToHash("Win");

void WinCockAnim::Start() {
    if (_animator)
        _animator->SetTrigger(Win);
}

ROACH_REGISTER_COMPONENT(WinCockAnim, [](WinCockAnim& w, Engine::FieldReader& r) {
    r.ComponentRef("animator", w._animator);
});

} // namespace Gameplay::Game::View
