/*
 * Turns the player's first contact with a zone into one WinSignal, and keeps a list of living
 * zones that the constructor joins and the destructor leaves. Inject looks up its services as
 * optional, so the later steps test each pointer before use. Start picks the picture from the
 * seed, and OnTriggerEnter2D marks the win before it reports it.
 */
#include "level/WinTrigger.h"

#include "di/SignalBus.h"
#include "engine/ComponentRegistry.h"
#include "engine/LaunchOptions.h"
#include "engine/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "level/PlayerContact.h"
#include "level/LevelNumber.h"
#include "level/WinSignal.h"
#include "services/TimeService.h"

#include <exception>
#include <random>

namespace Gameplay::Game::View {
namespace {

std::vector<WinTrigger*>& Zones() {
    static auto* zones = new std::vector<WinTrigger*>; // never destroyed: zones may outlive statics
    return *zones;
}

} // namespace

WinTrigger::WinTrigger() {
    Zones().push_back(this);
}

WinTrigger::~WinTrigger() {
    // The list holds plain pointers, so a zone must leave it before its memory goes; the others
    // keep their order.
    std::erase(Zones(), this);
}

const std::vector<WinTrigger*>& WinTrigger::All() {
    // This is the live list, not a copy: creating or destroying a zone while looping over it
    // invalidates the loop.
    return Zones();
}

void WinTrigger::Inject(Di::DiContainer& c) {
    _timeService = c.TryResolve<Services::TimeService>();
    if (const auto* options = c.TryResolve<Engine::LaunchOptions>())
        _seed = options->seed;
    const int* level = c.TryResolve<int>(LevelNumberId::Value);
    Construct(c.TryResolve<Di::SignalBus>(), level ? *level : 0);
}

void WinTrigger::Construct(Di::SignalBus* signalBus, std::int32_t level) {
    _signalBus = signalBus;
    _level = level;
}

void WinTrigger::Start() {
    // Without pictures the range below would end at -1, which the distribution does not allow;
    // `_picture` stays -1.
    if (_sprites.empty())
        return;
    // Seeded per run, so a replay and its screenshots see the same zone.
    std::mt19937 random(_seed);
    // Both ends are included, so three pictures give 0 to 2.
    std::uniform_int_distribution<int> pick(0, static_cast<int>(_sprites.size()) - 1);
    _picture = pick(random);
    if (_sprite)
        _sprite->SetSprite(_sprites[static_cast<std::size_t>(_picture)]);
}

void WinTrigger::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (_win || !PlayerViewOf(other))
        return;
    // Set before firing, so a second contact during the signal's handlers is ignored. It also
    // stays set when the signal is undeclared, so the error is logged once per zone.
    _win = true;
    if (!_signalBus || !_signalBus->IsDeclared<WinSignal>()) {
        Engine::Log::Error("WinTrigger '" + gameObject().Name() +
                           "': the scene declares no WinSignal, so the win goes unheard");
        return;
    }
    // Without a stopwatch, a fresh TimeService supplies the text and the seconds are 0.
    _signalBus->Fire(WinSignal(_level,
                               _timeService ? _timeService->ToString() : Services::TimeService{}.ToString(),
                               _timeService ? _timeService->Timer() : 0.0f));
}

ROACH_REGISTER_COMPONENT(WinTrigger, [](WinTrigger& w, Engine::FieldReader& r) {
    r.ComponentRef("sprite", w._sprite);
    // An absent field leaves the list as it is; a present one replaces it.
    if (!r.Has("sprites"))
        return;
    w._sprites.clear();
    for (const std::string& name : r.Strings("sprites")) {
        try {
            // An empty name still takes a place in the list, as a blank sprite that Start can
            // pick.
            w._sprites.push_back(name.empty() ? Engine::Sprite{} : Engine::Sprite::Load(name));
        } catch (const std::exception& e) {
            r.Fail("sprites", e.what());
        }
    }
});

} // namespace Gameplay::Game::View
