/*
 * Turns two signal subscriptions into one single-use callback: whichever signal comes first drops
 * both, then runs the handler.
 */
#include "level/RoundEnd.h"

#include "level/DeathSignal.h"
#include "level/WinSignal.h"

#include <utility>

namespace Gameplay::Game::View {

void RoundEnd::Listen(Di::SignalBus& bus, std::function<void()> onEnd) {
    // Must precede the assignments below, while _bus and the tokens still name the earlier
    // subscriptions.
    Stop();
    _bus = &bus;
    _onEnd = std::move(onEnd);
    _onWin = bus.Subscribe<WinSignal>([this] { End(); });
    _onDeath = bus.Subscribe<DeathSignal>([this] { End(); });
}

void RoundEnd::End() {
    auto onEnd = std::move(_onEnd); // the handler may destroy this listener's owner
    Stop();
    // No member may be touched after this call.
    if (onEnd)
        onEnd();
}

void RoundEnd::Stop() {
    if (!_bus)
        return;
    if (_onWin)
        _bus->Unsubscribe(_onWin);
    if (_onDeath)
        _bus->Unsubscribe(_onDeath);
    _onWin = _onDeath = {};
    _bus = nullptr;
}

} // namespace Gameplay::Game::View
