#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "engine/Component.h"

namespace Gameplay::Social {
class GameSocialService;
}

namespace Gameplay::Game::View {

class SisyphusZone;

/// The Sisyphus feat: reach the end zone, walk back into the start zone (which only then
/// appears), then win.
class SisyphusAchievementChecker : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    /// Start zone hidden, end zone shown, both zones heard.
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnEndEnter();
    void OnStartEnter() { _isSisFinished = true; }
    void OnWin();
    bool Finished() const { return _isSisFinished; }

    // Content.
    SisyphusZone* _endZone = nullptr;
    SisyphusZone* _startZone = nullptr;

private:
    Social::GameSocialService* _socialService = nullptr;
    Di::SignalBus* _signalBus = nullptr;
    bool _isSisFinished = false;
    Di::SignalBus::Token _win;
};

} // namespace Gameplay::Game::View
