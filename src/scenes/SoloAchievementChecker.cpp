/*
 * Reports a win only if no cockroach change was heard since Start. Injection subscribes to the win
 * through Watch, Start subscribes to the changes, and one change clears _flag for good.
 */
#include "scenes/SoloAchievementChecker.h"

#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "level/CockroachContainer.h"
#include "social/GameSocialService.h"

namespace Gameplay::Game::View {

void SoloAchievementChecker::Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService) {
    Watch(signalBus, socialService);
}

void SoloAchievementChecker::Start() {
    _cockroachContainer = gameObject().scene().FindObjectOfType<CockroachContainer>(true);
    if (_cockroachContainer)
        _subscription = _cockroachContainer->ChangeCock.Subscribe([this] { OnChangeCock(); });
}

void SoloAchievementChecker::OnDestroy() {
    // This override replaces the base version, so the win subscription is removed only through
    // this explicit call.
    WinRoundWatcher::OnDestroy();
    if (_cockroachContainer && _subscription)
        _cockroachContainer->ChangeCock.Unsubscribe(_subscription);
    _subscription = 0;
}

void SoloAchievementChecker::OnWinRound() {
    if (_flag)
        _socialService->ReportSolo();
}

ROACH_REGISTER_COMPONENT(SoloAchievementChecker);

} // namespace Gameplay::Game::View
