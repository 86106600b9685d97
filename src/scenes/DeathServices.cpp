/*
 * Handles the first DeathSignal after Initialize: marks the game as ended, records the death with
 * the save, analytics, social and advert services, and plays the death sound. Initialize
 * subscribes, and OnDeath unsubscribes through Dispose before anything else, which limits it to
 * one death. What is recorded depends on the level number and the weapon; the end mark and the
 * sound do not.
 */
#include "scenes/DeathServices.h"

#include "engine/Log.h"
#include "level/DeathSignal.h"
#include "level/LevelsConfig.h"
#include "services/Analytic.h"
#include "services/IAdsService.h"
#include "services/ISaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"
#include "world/IGameContext.h"

namespace Gameplay::Game::Services {

DeathServices::DeathServices(ECS::IGameContext& context, Common::SoundService& soundService,
                             Analytic& analytic, ISaveService& saveService,
                             Social::GameSocialService& socialService, Di::SignalBus& signalBus,
                             const LevelsConfig& levelsConfig, IAdsService& adsService)
    : _saveService(saveService), _socialService(socialService), _signalBus(signalBus), _analytic(analytic),
      _soundService(soundService), _levelsConfig(levelsConfig), _context(context), _ads(adsService) {}

void DeathServices::Initialize() {
    // The handler holds `this`, so Dispose must run before this object is destroyed.
    _subscription = _signalBus.Subscribe<DeathSignal>([this](const DeathSignal& s) { OnDeath(s); });
}

void DeathServices::Dispose() {
    if (_subscription)
        _signalBus.Unsubscribe(_subscription);
    // Clearing the handle makes a second Dispose harmless, as when one follows a death that
    // already unsubscribed.
    _subscription = {};
}

void DeathServices::OnDeath(const DeathSignal& signal) {
    // One death a scene: later signals (a second hazard in the same step) are not heard.
    Dispose();
    // Done before the level check, so a death with an unlisted level still ends the game.
    _context.CreateEntity()->isEndGame(true);

    auto count = static_cast<std::int32_t>(_levelsConfig.levels.size());
    // Level numbers start at one: with 12 levels, 1 to 12 pass and become indexes 0 to 11 below.
    if (signal.Level < 1 || signal.Level > count) {
        // Nothing can be recorded under a level that is not in the list.
        Engine::Log::Error("DeathServices: level " + std::to_string(signal.Level) +
                           " of the death signal is not in the level list (1.." + std::to_string(count) +
                           "); the death is not recorded");
    } else {
        const std::string& levelName = _levelsConfig.levels[static_cast<std::size_t>(signal.Level - 1)].name;
        // A signal without a weapon is logged as a refresh; it adds nothing to the death count and
        // brings no advert.
        if (signal.WeaponType == WeaponType::None) {
            _analytic.LogRefresh(levelName);
        } else {
            std::int32_t deathCount = _saveService.IncreaseDeathCount();
            // An advert comes at each multiple of the interval: an interval of 5 would give deaths
            // 5, 10 and 15.
            if (deathCount % ShowDeathAfterDeath == 0)
                _ads.Show();
            _socialService.ReportDeathCount(deathCount);
            _analytic.LogDeath(levelName, signal.WeaponType, signal.WeaponId);
            // The social service is told what the save call returns, so saving has to happen
            // first; the same holds for the per-level record below.
            _socialService.ReportHappyDeath(_saveService.SaveDeathFromWeapon(signal.WeaponType));
            _socialService.ReportSilverSaw(
                _saveService.SaveDeathFromWeaponPerLevel(signal.WeaponType, levelName));
        }
    }
    // Reached on both branches, so an unrecorded death is heard too.
    _soundService.Play(Common::SoundEffect::Death, DeathVolume, false);
}

} // namespace Gameplay::Game::Services
