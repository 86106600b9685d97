/*
 * Handles one win for each time it is initialized. Create builds the service and fills in the
 * level list, Initialize subscribes, and OnWin ends the simulation, plays the sound and logs
 * before it checks the level number. Saving and reporting follow only for a level in the list. The
 * time is saved before the total is reported, because TotalTime reads the saved values back.
 */
#include "scenes/WinService.h"

#include "engine/Log.h"
#include "level/LevelsConfig.h"
#include "level/WinSignal.h"
#include "services/Analytic.h"
#include "services/ISaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"
#include "world/IGameContext.h"

#include <cmath>

namespace Gameplay::Game::Services {

WinService::WinService(ECS::IGameContext& context, Common::SoundService& soundService, Analytic& analytic,
                       ISaveService& saveService, Social::GameSocialService& socialService,
                       Di::SignalBus& signalBus)
    : _saveService(saveService), _socialService(socialService), _signalBus(signalBus), _analytic(analytic),
      _soundService(soundService), _context(context) {}

std::shared_ptr<WinService> WinService::Create(Di::DiContainer& c) {
    auto service = std::make_shared<WinService>(
        c.Resolve<ECS::IGameContext>(), c.Resolve<Common::SoundService>(), c.Resolve<Analytic>(),
        c.Resolve<ISaveService>(), c.Resolve<Social::GameSocialService>(), c.Resolve<Di::SignalBus>());
    service->_levelsConfig = &c.Resolve<LevelsConfig>();
    return service;
}

void WinService::Initialize() {
    _subscription = _signalBus.Subscribe<WinSignal>([this](const WinSignal& s) { OnWin(s); });
}

void WinService::Dispose() {
    if (_subscription)
        _signalBus.Unsubscribe(_subscription);
    _subscription = {};
}

// Three levels with best times of 40 and 50 seconds and one without give 690 seconds, returned as
// 69000.
std::int64_t WinService::TotalTime(const LevelsConfig& levels, const ISaveService& save) {
    double sum = 0;
    for (const LevelData& entry : levels.levels)
        sum += save.GetLevelTimeProgress(entry.name, DefaultLevelValue);
    float total = static_cast<float>(sum);
    float hundredths = total * 100.0f;
    // Round half to even, whatever the current rounding mode.
    double floor = std::floor(static_cast<double>(hundredths));
    // An exact half goes to the even neighbour: 1250.5 gives 1250 and 1251.5 gives 1252.
    double diff = static_cast<double>(hundredths) - floor;
    double rounded = diff > 0.5   ? floor + 1
                     : diff < 0.5 ? floor
                                  : (std::fmod(floor, 2.0) == 0 ? floor : floor + 1);
    return static_cast<std::int64_t>(rounded);
}

void WinService::OnWin(const WinSignal& signal) {
    // Unsubscribing first keeps later win signals from saving or reporting again. The token is
    // emptied too, so another Dispose does nothing.
    Dispose();
    _context.CreateEntity()->isEndGame(true);
    _soundService.Play(Common::SoundEffect::Win, WinVolume, false);
    _analytic.LogLevelEnded(signal.Level);

    auto count = _levelsConfig ? static_cast<std::int32_t>(_levelsConfig->levels.size()) : 0;
    // Levels count from 1 and the list from 0, so level 1 reads entry 0. A missing list counts as
    // zero levels and refuses every number, which also protects the dereferences below.
    if (signal.Level < 1 || signal.Level > count) {
        Engine::Log::Error("WinService: level " + std::to_string(signal.Level) +
                           " of the win signal is not in the level list (1.." + std::to_string(count) +
                           "); the win is not recorded");
        return;
    }
    _saveService.SaveLevelTimeProgress(_levelsConfig->levels[static_cast<std::size_t>(signal.Level - 1)].name,
                                       signal.TimeValue);
    std::int32_t inRow = _saveService.SaveLastFinishedLevel(signal.Level);
    _socialService.ReportTotalTime(TotalTime(*_levelsConfig, _saveService));
    // Tests for exactly 3, so a longer streak does not report again.
    if (inRow == 3)
        _socialService.ReportThreeInRow();
    if (_saveService.IsTheLevelHighest(signal.Level))
        _socialService.ReportLevelFinished(signal.Level);
}

} // namespace Gameplay::Game::Services
