#pragma once

#include "engine/Math.h"
#include "level/InteractableItemAction.h"

namespace Engine {
class SpriteRenderer;
}

namespace Gameplay::Game::View {

/// Recolours a sprite with its lever: `_down` while on, `_up` while off. Before the
/// first flip the sprite keeps its laid-out colour.
class SwitcherColorAction : public InteractableItemAction {
public:
    void Do() override;
    void Undo() override;

    // Content.
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::Color _up = Engine::Color::White();
    Engine::Color _down = Engine::Color::White();
};

} // namespace Gameplay::Game::View
