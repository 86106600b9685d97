/*
 * Runs a level from its start to the next scene load. Inject subscribes to the death and win
 * signals, Start sets the stopwatch going, and Update ticks it and shows the time. The first
 * signal stops the stopwatch and begins a delay, after which Update loads the following scene.
 */
#include "scenes/RunFlowStandIn.h"

#include "engine/ComponentRegistry.h"
#include "engine/Time.h"
#include "engine/ui/Label.h"
#include "level/DeathSignal.h"
#include "level/LevelNumber.h"
#include "level/LevelsConfig.h"
#include "level/WinSignal.h"
#include "scenes/SceneLoader.h"
#include "services/TimeService.h"

namespace Gameplay::Game::View {

namespace {

void ReadFields(RunFlowStandIn& c, Engine::FieldReader& r) {
    r.ComponentRef("levelLabel", c._levelLabel);
    r.ComponentRef("timeLabel", c._timeLabel);
}

} // namespace

void RunFlowStandIn::Inject(Di::DiContainer& c) {
    // Each dependency is optional; a missing one leaves its pointer null and the steps that use it
    // are skipped.
    _signalBus = c.TryResolve<Di::SignalBus>();
    _sceneLoader = c.TryResolve<Common::SceneLoader>();
    _timeService = c.TryResolve<Services::TimeService>();
    _levels = c.TryResolve<LevelsConfig>();
    if (const auto* level = c.TryResolve<std::int32_t>(LevelNumberId::Value))
        _level = *level;
    if (_signalBus) {
        _death = _signalBus->Subscribe<DeathSignal>([this] { End(false); });
        _win = _signalBus->Subscribe<WinSignal>([this] { End(true); });
    }
}

// The subscribed handlers capture this component, so they must not outlive it.
void RunFlowStandIn::OnDestroy() {
    if (_signalBus) {
        _signalBus->Unsubscribe(_death);
        _signalBus->Unsubscribe(_win);
    }
}

void RunFlowStandIn::Start() {
    if (_timeService)
        _timeService->Start();
    if (_levelLabel && _levels && _level >= 1 && _level <= static_cast<std::int32_t>(_levels->levels.size()))
        _levelLabel->SetText(_levels->levels[static_cast<std::size_t>(_level - 1)].name);
}

void RunFlowStandIn::End(bool won) {
    // The first signal decides the outcome: a win arriving after a death changes nothing.
    if (_ended)
        return;
    _ended = true;
    _won = won;
    _wait = won ? WinDelay : DeathDelay;
    if (_timeService)
        _timeService->Stop();
}

void RunFlowStandIn::Update() {
    if (_timeService) {
        _timeService->Tick(Engine::Time::DeltaTime());
        if (_timeLabel)
            _timeLabel->SetText(_timeService->ToString());
    }
    // Once the delay has run out, _wait is zero or less and this return keeps the load from being
    // requested again every frame.
    if (!_ended || _wait <= 0)
        return;
    _wait -= Engine::Time::DeltaTime();
    if (_wait > 0 || !_sceneLoader)
        return;
    auto count = _levels ? static_cast<std::int32_t>(_levels->levels.size()) : 0;
    // A death replays the same level. With 20 levels, winning 19 opens 20 and winning 20 opens the
    // title scene. Without a level list the count is 0, so winning any level from 1 up leads to
    // the title.
    if (!_won)
        _sceneLoader->LoadScene(Common::Level::Game, _level);
    else if (_level >= count)
        _sceneLoader->LoadScene(Common::Level::Title, 0);
    else
        _sceneLoader->LoadScene(Common::Level::Game, _level + 1);
}

ROACH_REGISTER_COMPONENT(RunFlowStandIn, ReadFields);

} // namespace Gameplay::Game::View
