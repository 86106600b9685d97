#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "tween/Tweener.h"

namespace Engine {
class SpriteRenderer;
}
namespace Tween {
class Manager;
}

namespace Gameplay::Game::View {

/// Hovers its sprite: up by `_offset` over `_duration` seconds and back, forever (scaled
/// time, so it stands still while paused).
class FlyObject : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Construct(Tween::Manager& tweens) { _tweens = &tweens; }

    void Start() override;
    void OnDestroy() override;

    // Content.
    Engine::SpriteRenderer* _sprite = nullptr;
    /// World units of rise.
    float _offset = 0.3f;
    /// Seconds per rise or fall.
    float _duration = 1;

private:
    Tween::Manager* _tweens = nullptr;
    Engine::Vector2 _prevPos{};
    Tween::Tweener _hover;
};

} // namespace Gameplay::Game::View
