#pragma once

#include "engine/render/Sprite.h"
#include "level/InteractableItemAction.h"

namespace Engine {
class Collider2D;
class SpriteRenderer;
} // namespace Engine

namespace Gameplay::Game::View {

/// A door a lever opens (or, laid out open, closes): Do always moves it away from its
/// starting state, Undo brings it back.
class OpenDoorAction : public InteractableItemAction {
public:
    /// No blocking collider, the open picture.
    void OpenDoor();
    /// Blocking collider, the closed picture.
    void CloseDoor();
    void Do() override;
    void Undo() override;
    bool IsOpen() const { return _open; }

    void Start() override;

    // Content.
    Engine::Collider2D* _collider = nullptr;
    Engine::SpriteRenderer* _renderer = nullptr;
    Engine::Sprite _closeDoor;
    Engine::Sprite _openDoor;
    bool _openAtStart = false;

private:
    bool _open = false;
};

} // namespace Gameplay::Game::View
