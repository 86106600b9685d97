#pragma once

#include "di/SignalBus.h"
#include "engine/Component.h"

namespace Gameplay::Social {
class GameSocialService;
}

namespace Gameplay::Game::View {

/// What the feat checkers of a level share: the scene's signal bus and the social
/// service, a subscription to the win that calls OnWinRound, and its removal when the
/// checker goes with its level.
class WinRoundWatcher : public Engine::Component {
public:
    void OnDestroy() override;

protected:
    /// Stores both and subscribes OnWinRound to WinSignal at once.
    void Watch(Di::SignalBus& signalBus, Social::GameSocialService& socialService);
    virtual void OnWinRound() = 0;

    Di::SignalBus* _signalBus = nullptr;
    Social::GameSocialService* _socialService = nullptr;

private:
    Di::SignalBus::Token _win;
};

} // namespace Gameplay::Game::View
