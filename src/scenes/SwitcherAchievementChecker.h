#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "engine/Object.h"

#include <cstdint>

namespace Gameplay::Social {
class GameSocialService;
}

namespace Gameplay::Game::View {

class Switcher;

/// Counts the flips of one lever in the attempt and reports each count at once (the
/// social service unlocks the feat at exactly ten).
class SwitcherAchievementChecker : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Start() override;
    void OnDestroy() override;
    void OnSwitch();
    std::int32_t Counter() const { return _counter; }

    // Content.
    Switcher* _switcher = nullptr;

private:
    std::int32_t _counter = 0;
    Social::GameSocialService* _socialService = nullptr;
    int _subscription = 0;
    Engine::Ref<Switcher> _watched; ///< the lever may go before the checker
};

} // namespace Gameplay::Game::View
