/*
 * Recolours a sprite as its lever flips: Do paints it `_down` and Undo paints it `_up`, and
 * neither does anything while no sprite is set.
 */
#include "level/SwitcherColorAction.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/SpriteRenderer.h"

namespace Gameplay::Game::View {

void SwitcherColorAction::Do() {
    if (_spriteRenderer)
        _spriteRenderer->SetColor(_down);
}

void SwitcherColorAction::Undo() {
    if (_spriteRenderer)
        _spriteRenderer->SetColor(_up);
}

ROACH_REGISTER_COMPONENT(SwitcherColorAction, [](SwitcherColorAction& a, Engine::FieldReader& r) {
    r.ComponentRef("spriteRenderer", a._spriteRenderer);
    a._up = r.Colour("up", a._up);
    a._down = r.Colour("down", a._down);
});

} // namespace Gameplay::Game::View
