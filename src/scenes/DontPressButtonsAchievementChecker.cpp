/*
 * Counts presses by subscribing to the Clicked event of each pad found at start, and reports the
 * feat on a won round if the count is within the limit.
 */
#include "scenes/DontPressButtonsAchievementChecker.h"

#include "engine/ComponentRegistry.h"
#include "engine/Scene.h"
#include "level/CockroachButton.h"
#include "social/GameSocialService.h"

namespace Gameplay::Game::View {

namespace {

void ReadFields(DontPressButtonsAchievementChecker& c, Engine::FieldReader& r) {
    c._maxClickCountForAchievement = r.Int("maxClickCountForAchievement", c._maxClickCountForAchievement, 0);
}

} // namespace

void DontPressButtonsAchievementChecker::Construct(Di::SignalBus& signalBus,
                                                   Social::GameSocialService& socialService) {
    Watch(signalBus, socialService);
}

void DontPressButtonsAchievementChecker::Start() {
    // Each subscription id is kept beside its pad, because unsubscribing needs both.
    for (CockroachButton* button : gameObject().scene().FindObjectsOfType<CockroachButton>(false))
        _buttons.emplace_back(Engine::Ref<CockroachButton>(button),
                              button->Clicked.Subscribe([this] { OnClick(); }));
}

void DontPressButtonsAchievementChecker::OnDestroy() {
    WinRoundWatcher::OnDestroy();
    // The handlers capture this checker, so they must come off before it is gone. A pad destroyed
    // earlier makes its reference test false and is skipped.
    for (auto& [button, id] : _buttons)
        if (button)
            button->Clicked.Unsubscribe(id);
    _buttons.clear();
}

void DontPressButtonsAchievementChecker::OnWinRound() {
    // The limit is inclusive: with 15, the fifteenth press still earns the feat and the sixteenth
    // loses it.
    if (_counter <= _maxClickCountForAchievement)
        _socialService->ReportDontClick();
}

ROACH_REGISTER_COMPONENT(DontPressButtonsAchievementChecker, ReadFields);

} // namespace Gameplay::Game::View
