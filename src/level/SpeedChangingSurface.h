#pragma once

#include "engine/Component.h"

namespace Gameplay::Game::View {

/// A surface that caps the player's horizontal speed while touched (ice, sticky
/// floors). Touches are counted on the player entity, so overlapping surfaces lift the
/// cap only when the last one is left.
class SpeedChangingSurface : public Engine::Component {
public:
    void OnCollisionEnter2D(const Engine::Collision2D& collision) override;
    void OnCollisionExit2D(const Engine::Collision2D& collision) override;
};

} // namespace Gameplay::Game::View
