#include "ui/TimerView.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "level/DeathSignal.h"
#include "level/WinSignal.h"
#include "services/TimeService.h"

namespace Gameplay::Game::View {

void TimerView::Construct(Services::TimeService& timeService, Di::SignalBus& bus) {
    _timeService = &timeService;
    _signalBus = &bus;
    _timeService->Start();
    _onWin = bus.Subscribe<WinSignal>([this] { OnDeath(); });
    _onDeath = bus.Subscribe<DeathSignal>([this] { OnDeath(); });
}

void TimerView::Update() {
    if (!_timeService)
        return;
    _timeService->Tick(Engine::Time::DeltaTime());
    if (_timerLabel)
        _timerLabel->SetText(_timeService->ToString());
}

void TimerView::OnDeath() {
    if (_timeService)
        _timeService->Stop();
    Unsubscribe();
}

void TimerView::Unsubscribe() {
    if (!_signalBus)
        return;
    if (_onWin)
        _signalBus->Unsubscribe(_onWin);
    if (_onDeath)
        _signalBus->Unsubscribe(_onDeath);
    _onWin = _onDeath = {};
}

void TimerView::OnDestroy() {
    Unsubscribe();
}

ROACH_REGISTER_COMPONENT(TimerView, [](TimerView& v, Engine::FieldReader& r) {
    r.ComponentRef("timerLabel", v._timerLabel);
});

} // namespace Gameplay::Game::View
