#pragma once

#include "di/DiContainer.h"
#include "di/SignalBus.h"
#include "level/RoundEnd.h"
#include "engine/Component.h"
#include "services/TimeUtils.h"

#include <string>

namespace Engine {
class Label;
}

namespace Gameplay::Game::Services {
class TimeService;
}

namespace Gameplay::Game::View {

/// The running level timer: starts the level stopwatch when injected, ticks it with the
/// scaled frame time and shows it; the first death or win stops it for good.
class TimerView : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override { c.Invoke(*this, &TimerView::Construct); }
    void Construct(Services::TimeService& timeService, Di::SignalBus& bus);

    /// Stops the stopwatch and stops listening (both signals).
    void OnDeath();

    void Update() override;
    void OnDestroy() override;

    // Content.
    Engine::Label* _timerLabel = nullptr;

private:
    /// Shows `time` on the label: only the digits that changed, when the label's text is
    /// still the one written last; else the whole text.
    void Show(float time);

    Services::TimeService* _timeService = nullptr;
    RoundEnd _roundEnd;
    std::string _text; ///< what the label was last given
    Common::TimeUtils::Pieces _shown;
    Common::TimeUtils::Places _places;
    bool _hasShown = false;
};

} // namespace Gameplay::Game::View
