#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace Di {
class SignalBus;
}
namespace Engine {
class SpriteRenderer;
}
namespace Gameplay::Game::Services {
class TimeService;
}

namespace Gameplay::Game::View {

/// The level's win zone: the hero entering its trigger fires the run's one WinSignal,
/// with the stopwatch reading. Staying in the zone or coming back fires nothing more.
/// The crew's head recognises the zone by this component.
class WinTrigger : public Engine::Component {
public:
    WinTrigger();
    ~WinTrigger() override;
    WinTrigger(const WinTrigger&) = delete;
    WinTrigger& operator=(const WinTrigger&) = delete;
    /// Every zone that exists, of every scene, in creation order (main thread only): the
    /// crew's heads look here each frame instead of asking the world where nothing is near.
    static const std::vector<WinTrigger*>& All();

    /// Takes the signal bus, the level number (bound under LevelNumberId; 0 without one),
    /// the stopwatch (optional: 0 s without one) and the run's seed for the picture.
    void Inject(Di::DiContainer& c) override;
    void Construct(Di::SignalBus* signalBus, std::int32_t level);

    /// Shows one of the pictures, chosen uniformly (the same one for the same seed).
    void Start() override;
    void OnTriggerEnter2D(Engine::Collider2D& other) override;

    bool Won() const { return _win; }
    /// Index into _sprites of the picture shown; -1 before Start or without pictures.
    int PictureIndex() const { return _picture; }

    // Content.
    Engine::SpriteRenderer* _sprite = nullptr;
    std::vector<Engine::Sprite> _sprites;

private:
    Di::SignalBus* _signalBus = nullptr;
    Services::TimeService* _timeService = nullptr;
    std::int32_t _level = 0;
    std::uint32_t _seed = 1;
    bool _win = false;
    int _picture = -1;
};

} // namespace Gameplay::Game::View
