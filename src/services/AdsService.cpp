/*
 * Shows adverts through a provider and tells listeners whether one is ready. Initialize creates
 * the timer, Tick drives it, and its end event polls the provider and raises _ready. Show sets the
 * timer to the quiet period. Before Initialize there is no timer, so Tick does nothing.
 */
#include "services/AdsService.h"

#include "engine/Time.h"

#include <algorithm>

namespace Gameplay::Game::Services {

template <class... A> int AdsService::Event<A...>::Add(std::function<void(A...)> h) {
    // A new list each time: a raise in progress keeps the one it started with.
    auto list = std::make_shared<List>(*handlers);
    list->emplace_back(next, std::move(h));
    handlers = std::move(list);
    // Ids count up and are not reused, so removing an old id cannot hit a newer handler.
    return next++;
}

template <class... A> void AdsService::Event<A...>::Remove(int id) {
    auto list = std::make_shared<List>(*handlers);
    std::erase_if(*list, [id](const auto& p) { return p.first == id; });
    handlers = std::move(list);
}

template <class... A> void AdsService::Event<A...>::Raise(A... args) const {
    // Keeps the list alive while handlers add or remove others; one removed during the raise is
    // still called this time.
    std::shared_ptr<const List> snapshot = handlers;
    for (const auto& [id, h] : *snapshot)
        h(args...);
}

AdsService::AdsService(std::string gameId, std::shared_ptr<IAdvertProvider> provider)
    : _gameID(std::move(gameId)), _provider(std::move(provider)) {}

void AdsService::Initialize() {
    if (_provider)
        _provider->Initialize(_gameID);
    _timer = std::make_unique<Common::Timer>(0.0f);
    _timer->OnTimerEnd.Add([this] { OnTimerEnd(); });
}

void AdsService::Tick() {
    Tick(Engine::Time::DeltaTime());
}

void AdsService::Tick(float deltaTime) {
    if (_timer)
        _timer->Tick(deltaTime);
}

void AdsService::OnTimerEnd() {
    _ready.Raise(IsReady());
}

int AdsService::AddShown(std::function<void()> handler) {
    return _shown.Add(std::move(handler));
}
void AdsService::RemoveShown(int id) {
    _shown.Remove(id);
}
int AdsService::AddReady(std::function<void(bool)> handler) {
    return _ready.Add(std::move(handler));
}
void AdsService::RemoveReady(int id) {
    _ready.Remove(id);
}

bool AdsService::IsReady() const {
    return _provider && _provider->IsReady(PlacementId);
}

void AdsService::Show() {
    // Also covers a null provider, for which IsReady is false, so the call at the end is reached
    // only with one.
    if (!IsReady())
        return;
    // Listeners hear that adverts are unavailable before the provider is asked to show one.
    _ready.Raise(false);
    _shown.Raise();
    if (_timer)
        _timer->RemainingSeconds = TimerRemainingSeconds;
    _provider->Show(PlacementId);
}

} // namespace Gameplay::Game::Services
