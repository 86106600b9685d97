#pragma once

#include "engine/Component.h"
#include "level/Event.h"

namespace Gameplay::Game::View {

/// A trigger zone of the Sisyphus feat: raises PlayerEnter when the hero walks in.
class SisyphusZone : public Engine::Component {
public:
    Event PlayerEnter;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;
};

} // namespace Gameplay::Game::View
