/*
 * Drives the level stopwatch from the frame time and writes it to a label, rewriting only changed
 * digits where it can. Construct starts the stopwatch and listens for the round's end, which stops
 * both.
 */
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
    if (_timerLabel)
        Show(_timeService->Timer());
}

void TimerView::Show(float time) {
    using Common::TimeUtils;
    const TimeUtils::Pieces pieces = TimeUtils::Split(time);
    // The hundredths change nearly every frame: writing two digits into the label costs
    // far less than formatting the whole text and finding what changed.
    auto patch = [this](std::size_t at, int was, int now) {
        if (now == was)
            return true;
        // The slot holds exactly two digits: 7 is written as 07, and a value outside 0 to 99 makes
        // the caller rewrite the whole text.
        if (now < 0 || now > 99)
            return false;
        const char digits[2] = {static_cast<char>('0' + now / 10), static_cast<char>('0' + now % 10)};
        if (!_timerLabel->PatchText(at, {digits, 2}))
            return false;
        _text[at] = digits[0];
        _text[at + 1] = digits[1];
        return true;
    };
    // The tests before the patches must come first: _places and _shown mean something only after a
    // full write, and a change of hours is not patched. If a later patch fails after an earlier
    // one succeeded, the full write below replaces both the label and _text.
    if (_hasShown && pieces.hours == _shown.hours && _timerLabel->Text().size() == _text.size() &&
        patch(_places.minutes, _shown.minutes, pieces.minutes) &&
        patch(_places.seconds, _shown.seconds, pieces.seconds) &&
        patch(_places.hundredths, _shown.hundredths, pieces.hundredths)) {
        _shown = pieces;
        return;
    }
    // Fills the text and the digit positions together, so the next patches land in the right
    // places.
    TimeUtils::GetTime(time, _text, _places);
    _timerLabel->SetText(_text);
    _shown = pieces;
    _hasShown = true;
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
