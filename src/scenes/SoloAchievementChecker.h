#pragma once

#include "di/DiContainer.h"
#include "engine/Object.h"
#include "scenes/WinRoundWatcher.h"

namespace Gameplay::Game::View {

class CockroachContainer;

/// A win without ever switching to another cockroach earns the solo feat.
class SoloAchievementChecker : public WinRoundWatcher {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &SoloAchievementChecker::Construct); }
    void Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService);
    void Start() override;
    void OnDestroy() override;
    void OnChangeCock() { _flag = false; }
    bool Flag() const { return _flag; }

protected:
    void OnWinRound() override;

private:
    bool _flag = true;
    Engine::Ref<CockroachContainer> _cockroachContainer; ///< it may go before the checker
    int _subscription = 0;
};

} // namespace Gameplay::Game::View
