#pragma once

#include "di/DiContainer.h"
#include "engine/Object.h"
#include "scenes/WinRoundWatcher.h"

#include <cstdint>
#include <vector>

namespace Gameplay::Game::View {

class CockroachButton;

/// A win with at most `_maxClickCountForAchievement` pad presses in the attempt earns the
/// few-presses feat. The pads counted are those active when the checker starts.
class DontPressButtonsAchievementChecker : public WinRoundWatcher {
public:
    void Inject(Di::DiContainer& c) override {
        c.Invoke(*this, &DontPressButtonsAchievementChecker::Construct);
    }
    void Construct(Di::SignalBus& signalBus, Social::GameSocialService& socialService);
    void Start() override;
    void OnDestroy() override;
    void OnClick() { ++_counter; }
    std::int32_t Counter() const { return _counter; }

    // Content.
    std::int32_t _maxClickCountForAchievement = 15;

protected:
    void OnWinRound() override;

private:
    std::int32_t _counter = 0;
    std::vector<std::pair<Engine::Ref<CockroachButton>, int>> _buttons; ///< pads may go first
};

} // namespace Gameplay::Game::View
