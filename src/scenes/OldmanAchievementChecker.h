#pragma once

#include "di/DiContainer.h"
#include "scenes/WinRoundWatcher.h"

namespace Gameplay::Game::Input {
class IInputService;
}

namespace Gameplay::Game::View {

/// Once the hero has left this checker's trigger zone, crouch must stay held to the win
/// for the old-man feat; releasing it before leaving does not matter.
class OldmanAchievementChecker : public WinRoundWatcher {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &OldmanAchievementChecker::Construct); }
    void Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService,
                   Input::IInputService& inputService);
    void Update() override;
    void OnTriggerExit2D(Engine::Collider2D& other) override;
    bool Flag() const { return _flag; }
    bool Tracking() const { return _startTracking; }

protected:
    void OnWinRound() override;

private:
    bool _flag = true;
    bool _startTracking = false;
    Input::IInputService* _inputService = nullptr;
};

} // namespace Gameplay::Game::View
