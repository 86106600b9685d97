/*
 * Leaving the trigger zone starts the watch on crouch; a release seen after that clears the flag,
 * and a won round reports the feat if the flag still stands.
 */
#include "scenes/OldmanAchievementChecker.h"

#include "engine/ComponentRegistry.h"
#include "level/PlayerContact.h"
#include "simulation/IInputService.h"
#include "social/GameSocialService.h"

namespace Gameplay::Game::View {

void OldmanAchievementChecker::Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService,
                                         Input::IInputService& inputService) {
    _inputService = &inputService;
    Watch(signalBus, socialService);
}

void OldmanAchievementChecker::OnTriggerExit2D(Engine::Collider2D& other) {
    // Other colliders leaving the zone are ignored. Tracking stays on once started, even if the
    // hero walks back in.
    if (PlayerViewOf(other))
        _startTracking = true;
}

void OldmanAchievementChecker::Update() {
    if (_startTracking && _inputService && _inputService->IsCrouchButtonUp())
        _flag = false;
}

void OldmanAchievementChecker::OnWinRound() {
    if (_flag)
        _socialService->ReportOldman();
}

ROACH_REGISTER_COMPONENT(OldmanAchievementChecker);

} // namespace Gameplay::Game::View
