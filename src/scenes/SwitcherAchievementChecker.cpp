/*
 * Counts the events of one lever and passes the running count to the social service, starting at
 * 1. The subscription is made in Start and removed in OnDestroy.
 */
#include "scenes/SwitcherAchievementChecker.h"

#include "engine/ComponentRegistry.h"
#include "level/Switcher.h"
#include "social/GameSocialService.h"

namespace Gameplay::Game::View {

namespace {

void ReadFields(SwitcherAchievementChecker& c, Engine::FieldReader& r) {
    r.ComponentRef("switcher", c._switcher);
}

} // namespace

void SwitcherAchievementChecker::Inject(Di::DiContainer& c) {
    _socialService = &c.Resolve<Social::GameSocialService>();
}

void SwitcherAchievementChecker::Start() {
    if (_switcher)
        _subscription = _switcher->Switch.Subscribe([this] { OnSwitch(); });
    // Teardown tests this Ref instead of the raw _switcher, which would dangle if the lever were
    // destroyed first.
    _watched = _switcher;
}

void SwitcherAchievementChecker::OnDestroy() {
    if (_watched && _subscription)
        _watched->Switch.Unsubscribe(_subscription);
    _subscription = 0;
}

void SwitcherAchievementChecker::OnSwitch() {
    ++_counter;
    if (_socialService)
        _socialService->ReportSwitcher(_counter);
}

ROACH_REGISTER_COMPONENT(SwitcherAchievementChecker, ReadFields);

} // namespace Gameplay::Game::View
