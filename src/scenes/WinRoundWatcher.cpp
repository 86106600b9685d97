/*
 * Holds one win subscription for a derived checker, from Watch until OnDestroy.
 */
#include "scenes/WinRoundWatcher.h"

#include "level/WinSignal.h"

namespace Gameplay::Game::View {

void WinRoundWatcher::Watch(Di::SignalBus& signalBus, Social::GameSocialService& socialService) {
    _signalBus = &signalBus;
    _socialService = &socialService;
    // A repeated Watch adds no second handler, so OnWinRound runs once per win.
    if (!_win)
        _win = signalBus.Subscribe<WinSignal>([this] { OnWinRound(); });
}

void WinRoundWatcher::OnDestroy() {
    if (_signalBus && _win)
        _signalBus->Unsubscribe(_win);
    _win = {};
}

} // namespace Gameplay::Game::View
