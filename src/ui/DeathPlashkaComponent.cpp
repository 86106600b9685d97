/*
 * Answers a death signal with one tween sequence: fade the panel in, wait, then load the level the
 * signal named. The sequence is also the guard against repeats: while it is active, further
 * signals still write the save but start nothing. The subscription made in Construct ends at the
 * reload or on destruction, whichever comes first.
 */
#include "ui/DeathPlashkaComponent.h"

#include "engine/ComponentRegistry.h"
#include "engine/ui/Image.h"
#include "level/DeathSignal.h"
#include "scenes/SceneLoader.h"
#include "services/ISaveService.h"
#include "tween/Manager.h"
#include "tween/Shortcuts.h"

namespace Gameplay::Game::View {

// _tweens is set before Construct subscribes, because OnDeath uses it unchecked.
void DeathPlashkaComponent::Inject(Di::DiContainer& c) {
    _tweens = &c.Resolve<Tween::Manager>();
    c.Invoke(*this, &DeathPlashkaComponent::Construct);
}

void DeathPlashkaComponent::Construct(Di::SignalBus& signalBus, Common::SceneLoader& sceneLoader,
                                      Services::ISaveService& saveService) {
    _signalBus = &signalBus;
    _sceneLoader = &sceneLoader;
    _saveService = &saveService;
    _onDeath = signalBus.Subscribe<DeathSignal>([this](const DeathSignal& s) { OnDeath(s); });
}

void DeathPlashkaComponent::Unsubscribe() {
    if (_signalBus && _onDeath)
        _signalBus->Unsubscribe(_onDeath);
    _onDeath = {};
}

void DeathPlashkaComponent::OnDeath(const DeathSignal& deathSignal) {
    _saveService->SaveLastFinishedLevel(-1);
    // Copied because the callback runs about two seconds later, when the signal may no longer
    // exist.
    std::int32_t level = deathSignal.Level;
    if (_sequence.IsActive())
        return; // already on its way to the reload
    _sequence = _tweens->CreateSequence();
    // Without a picture an interval of equal length takes the fade's place, so the reload still
    // comes at 2 s.
    if (_renderer)
        _sequence.Append(Tween::Fade(*_tweens, *_renderer, 1, FadeSeconds));
    else
        _sequence.AppendInterval(FadeSeconds);
    _sequence.AppendInterval(WaitSeconds)
        .AppendCallback([this, level] {
            // Dropped before the load, so a later death cannot start a second reload once this
            // sequence has ended.
            Unsubscribe();
            _sceneLoader->LoadScene(Common::Level::Game, level);
        })
        .SetLink(LifeToken());
}

void DeathPlashkaComponent::OnDestroy() {
    _sequence.Kill();
    Unsubscribe();
}

ROACH_REGISTER_COMPONENT(DeathPlashkaComponent, [](DeathPlashkaComponent& d, Engine::FieldReader& r) {
    r.ComponentRef("renderer", d._renderer);
});

} // namespace Gameplay::Game::View
