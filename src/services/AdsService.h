#pragma once

#include "di/Roles.h"
#include "services/AdvertProvider.h"
#include "services/IAdsService.h"
#include "services/Timer.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Gameplay::Game::Services {

/// Full-screen adverts from the one placement "video". While no quiet period runs,
/// Ready is raised every frame with the current readiness; Show (when an advert is
/// ready) raises Ready(false) and Shown once and starts a 300-second quiet period,
/// counted in scaled frame time (a paused game does not shorten it).
class AdsService final : public IAdsService, public Di::IInitializable, public Di::ITickable {
public:
    static constexpr const char* PlacementId = "video";
    static constexpr float TimerRemainingSeconds = 300.0f;

    AdsService(std::string gameId, std::shared_ptr<IAdvertProvider> provider);

    void Initialize() override;
    /// Ticks the quiet period with the scaled frame time.
    void Tick() override;
    /// The same with a given frame time (tests).
    void Tick(float deltaTime);

    int AddShown(std::function<void()> handler) override;
    void RemoveShown(int id) override;
    int AddReady(std::function<void(bool)> handler) override;
    void RemoveReady(int id) override;
    void Show() override;
    bool IsReady() const override;

    /// Seconds of quiet left (0: polling).
    float QuietSeconds() const { return _timer ? _timer->RemainingSeconds : 0; }

private:
    template <class... A> struct Event {
        using List = std::vector<std::pair<int, std::function<void(A...)>>>;
        std::shared_ptr<const List> handlers = std::make_shared<const List>();
        int next = 1;
        int Add(std::function<void(A...)> h);
        void Remove(int id);
        void Raise(A... args) const;
    };

    void OnTimerEnd();

    std::string _gameID;
    std::shared_ptr<IAdvertProvider> _provider;
    std::unique_ptr<Common::Timer> _timer;
    Event<> _shown;
    Event<bool> _ready;
};

} // namespace Gameplay::Game::Services
