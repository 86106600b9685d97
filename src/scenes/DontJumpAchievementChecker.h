#pragma once

#include "di/DiContainer.h"
#include "scenes/WinRoundWatcher.h"

namespace Gameplay::Game::Input {
class IInputService;
}

namespace Gameplay::Game::View {

/// A win without the jump input down in any frame of the attempt earns the no-jump feat.
class DontJumpAchievementChecker : public WinRoundWatcher {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &DontJumpAchievementChecker::Construct); }
    void Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService,
                   Input::IInputService& inputService);
    void Update() override;
    bool Flag() const { return _flag; }

protected:
    void OnWinRound() override;

private:
    bool _flag = true;
    Input::IInputService* _inputService = nullptr;
};

} // namespace Gameplay::Game::View
