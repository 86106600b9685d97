/*
 * Keeps a flag that starts true, drops it in the first frame that reads the jump button as down,
 * and reports the feat on a won round if it still stands.
 */
#include "scenes/DontJumpAchievementChecker.h"

#include "engine/ComponentRegistry.h"
#include "simulation/IInputService.h"
#include "social/GameSocialService.h"

namespace Gameplay::Game::View {

void DontJumpAchievementChecker::Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService,
                                           Input::IInputService& inputService) {
    _inputService = &inputService;
    Watch(signalBus, socialService);
}

void DontJumpAchievementChecker::Update() {
    // Nothing sets the flag back, so one jump spoils the whole attempt.
    if (_inputService && _inputService->IsJumpButtonDown())
        _flag = false;
}

void DontJumpAchievementChecker::OnWinRound() {
    if (_flag)
        _socialService->ReportNotJumping();
}

ROACH_REGISTER_COMPONENT(DontJumpAchievementChecker);

} // namespace Gameplay::Game::View
