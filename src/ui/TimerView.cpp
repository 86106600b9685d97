#include "ui/TimerView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "services/TimeService.h"

namespace Gameplay::Game::View {

void TimerView::Construct(Services::TimeService& timeService, Di::SignalBus& bus) {
    _timeService = &timeService;
    _timeService->Start();
    _roundEnd.Listen(bus, [this] { OnDeath(); });
}

void TimerView::Update() {
    if (!_timeService)
        return;
    _timeService->Tick(Engine::Time::DeltaTime());
    if (_timerLabel) {
        _timeService->ToString(_text);
        _timerLabel->SetText(_text);
    }
}

void TimerView::OnDeath() {
    if (_timeService)
        _timeService->Stop();
    _roundEnd.Stop();
}

void TimerView::OnDestroy() {
    _roundEnd.Stop();
}

ROACH_REGISTER_COMPONENT(TimerView, [](TimerView& v, Engine::FieldReader& r) {
    r.ComponentRef("timerLabel", v._timerLabel);
});

} // namespace Gameplay::Game::View
