/*
 * Follows a walk to one zone and back to another, and reports it on a win. Hiding the start zone
 * until the end zone has been entered is what enforces the order. Once the start zone sets
 * _isSisFinished nothing clears it, so the feat holds until the component goes.
 */
#include "scenes/SisyphusAchievementChecker.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "level/WinSignal.h"
#include "scenes/SisyphusZone.h"
#include "social/GameSocialService.h"

namespace Gameplay::Game::View {

namespace {

void ReadFields(SisyphusAchievementChecker& c, Engine::FieldReader& r) {
    r.ComponentRef("endZone", c._endZone);
    r.ComponentRef("startZone", c._startZone);
}

} // namespace

void SisyphusAchievementChecker::Inject(Di::DiContainer& c) {
    _socialService = &c.Resolve<Social::GameSocialService>();
    _signalBus = &c.Resolve<Di::SignalBus>();
}

void SisyphusAchievementChecker::Awake() {
    // The zones go with the level, and so do these subscriptions.
    if (_startZone) {
        _startZone->gameObject().SetActive(false);
        // Subscribed while the zone is hidden, so the handler is in place when OnEndEnter shows
        // it.
        _startZone->PlayerEnter.Subscribe([this] { OnStartEnter(); });
    }
    if (_endZone) {
        _endZone->gameObject().SetActive(true);
        _endZone->PlayerEnter.Subscribe([this] { OnEndEnter(); });
    }
}

void SisyphusAchievementChecker::Start() {
    if (_signalBus)
        _win = _signalBus->Subscribe<WinSignal>([this] { OnWin(); });
}

void SisyphusAchievementChecker::OnDestroy() {
    if (_signalBus && _win)
        _signalBus->Unsubscribe(_win);
    // The emptied token makes a second OnDestroy skip the unsubscribe.
    _win = {};
}

void SisyphusAchievementChecker::OnEndEnter() {
    if (_startZone)
        _startZone->gameObject().SetActive(true);
    // Hidden after its first use, so the swap happens once.
    if (_endZone)
        _endZone->gameObject().SetActive(false);
}

void SisyphusAchievementChecker::OnWin() {
    if (_isSisFinished && _socialService)
        _socialService->ReportSisyphus();
}

ROACH_REGISTER_COMPONENT(SisyphusAchievementChecker, ReadFields);

} // namespace Gameplay::Game::View
