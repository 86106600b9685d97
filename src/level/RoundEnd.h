#pragma once

#include "di/SignalBus.h"

#include <functional>

namespace Gameplay::Game::View {

/// Hears the end of a run once: the first WinSignal or DeathSignal on the scene's bus
/// calls the handler, and both subscriptions end then (or at Stop, or when this goes).
/// The bus must outlive the subscriptions: stop before it goes.
class RoundEnd {
public:
    RoundEnd() = default;
    RoundEnd(const RoundEnd&) = delete;
    RoundEnd& operator=(const RoundEnd&) = delete;
    ~RoundEnd() { Stop(); }

    /// Replaces an earlier listening.
    void Listen(Di::SignalBus& bus, std::function<void()> onEnd);
    void Stop();

private:
    void End();

    Di::SignalBus* _bus = nullptr;
    Di::SignalBus::Token _onWin;
    Di::SignalBus::Token _onDeath;
    std::function<void()> _onEnd;
};

} // namespace Gameplay::Game::View
