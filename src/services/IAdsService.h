#pragma once

#include <functional>

namespace Gameplay::Game::Services {

/// Full-screen adverts from the one placement. Main thread only.
/// Subscriptions return an id for the matching remove; a handler may add or remove
/// handlers (itself included) while it runs.
class IAdsService {
public:
    virtual ~IAdsService() = default;

    /// Raised when an advert is about to be shown.
    virtual int AddShown(std::function<void()> handler) = 0;
    virtual void RemoveShown(int id) = 0;
    /// Raised with the current readiness: every frame while no quiet period runs, and
    /// with false when an advert is shown.
    virtual int AddReady(std::function<void(bool)> handler) = 0;
    virtual void RemoveReady(int id) = 0;
    /// Shows an advert; ignored (no events, no quiet period) when none is ready.
    virtual void Show() = 0;
    virtual bool IsReady() const = 0;
};

} // namespace Gameplay::Game::Services
