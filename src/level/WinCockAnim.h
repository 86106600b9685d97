#pragma once

#include "engine/Component.h"

namespace Engine {
class Animator;
}

namespace Gameplay::Game::View {

/// Starts the win animation of its animator when it starts (its object is first shown).
class WinCockAnim : public Engine::Component {
public:
    /// The animator's trigger "Win".
    static const int Win;

    void Start() override;

    // Content.
    Engine::Animator* _animator = nullptr;
};

} // namespace Gameplay::Game::View
