/*
 * Turns the hero's contact with a hazard into the end of the run, with one death sound and one
 * DeathSignal. The flag that limits this to once sits in a scene feature, which Kill sets and
 * EndGame reads. Inject has to come before the first contact for the sound and the signal to go
 * out, and ReadFields fills in the effect and weapon data they carry.
 */
#include "level/Damagable.h"

#include "di/SignalBus.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/physics/Collider2D.h"
#include "level/DeathSignal.h"
#include "level/LevelNumber.h"
#include "level/PlayerContact.h"
#include "services/SoundService.h"

#include <string>

namespace Gameplay::Game::View {

namespace {

// The run's end flag, one per scene: it is made false with the scene and set by the
// first kill.
class EndOfRun final : public Engine::SceneFeature {
public:
    explicit EndOfRun(Engine::Scene&) {}
    bool ended = false;
};

} // namespace

void Damagable::Inject(Di::DiContainer& c) {
    _signalBus = c.TryResolve<Di::SignalBus>();
    const int* level = c.TryResolve<int>(LevelNumberId::Value);
    Construct(c.TryResolve<Common::SoundService>(), level ? *level : 0);
}

void Damagable::Construct(Common::SoundService* soundService, std::int32_t level) {
    _soundService = soundService;
    _level = level;
}

// No feature found counts as a run still going.
bool Damagable::EndGame() const {
    const auto* run = gameObject().scene().FindFeature<EndOfRun>();
    return run && run->ended;
}

void Damagable::OnTriggerEnter2D(Engine::Collider2D& other) {
    Kill(other);
}

void Damagable::Kill(Engine::Collider2D& other) {
    if (!PlayerViewOf(other))
        return;
    auto& run = gameObject().scene().GetFeature<EndOfRun>();
    if (run.ended)
        return;
    // Set before the sound and the signal, so a lethal contact raised from inside a signal handler
    // already finds the run ended.
    run.ended = true;
    if (_soundService)
        _soundService->Play(
            _deathSoundEffect,
            _deathSoundEffect == Common::SoundEffect::DeathFromOven ? OvenDeathVolume : DeathVolume, false);
    if (_signalBus && _signalBus->IsDeclared<DeathSignal>())
        _signalBus->Fire(DeathSignal(_level, _weaponType, _weaponId));
    else
        Engine::Log::Error("Damagable '" + gameObject().Name() +
                           "': the scene declares no DeathSignal, so the hero's death goes unheard");
}

void Damagable::ReadFields(Damagable& d, Engine::FieldReader& r) {
    if (r.Has("deathSoundEffect")) {
        std::string name = r.String("deathSoundEffect", "");
        // An unknown name yields no effect, and the dereference below relies on Fail not
        // returning.
        auto effect = Common::SoundEffectFromName(name);
        if (!effect)
            r.Fail("deathSoundEffect",
                   "'" + name + "' is not a sound effect name (such as \"DeathFromSaw\")");
        d._deathSoundEffect = *effect;
    }
    // The result is cast straight to WeaponType, so the order of these names has to match the
    // enum's values.
    int weapon = r.Enum("weaponType", {"Knife", "Saw", "Fork", "Oven"}, static_cast<int>(d._weaponType));
    d._weaponType = static_cast<Game::WeaponType>(weapon);
    d._weaponId = r.Int("weaponId", d._weaponId);
}

ROACH_REGISTER_COMPONENT(Damagable, &Damagable::ReadFields);

} // namespace Gameplay::Game::View
