#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"

#include <cstdint>

namespace Engine {
class Label;
}
namespace Gameplay::Common {
class SceneLoader;
}
namespace Gameplay::Game {
struct LevelsConfig;
namespace Services {
class TimeService;
}
} // namespace Gameplay::Game

namespace Gameplay::Game::View {

/// The game scene's overlay until the real panels take its place: it runs the level
/// stopwatch (started with the first frame, ticked on scaled time, stopped at the first
/// death or win), shows the level's name and the stopwatch, and ends the run the way
/// the panels will: after a death (or restart) the level is loaded again, after a win
/// the next level, or the title scene after the last one.
class RunFlowStandIn : public Engine::Component {
public:
    static constexpr float DeathDelay = 1.5f;
    static constexpr float WinDelay = 2.0f;

    void Inject(Di::DiContainer& c) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Content.
    Engine::Label* _levelLabel = nullptr;
    Engine::Label* _timeLabel = nullptr;

private:
    void End(bool won);

    Di::SignalBus* _signalBus = nullptr;
    Common::SceneLoader* _sceneLoader = nullptr;
    Services::TimeService* _timeService = nullptr;
    const LevelsConfig* _levels = nullptr;
    std::int32_t _level = 0;
    Di::SignalBus::Token _death, _win;
    bool _ended = false;
    bool _won = false;
    float _wait = 0;
};

} // namespace Gameplay::Game::View
