#pragma once

#include <string>

namespace Gameplay::Game::Services {

/// The advertising network behind AdsService: readiness and showing, per placement.
class IAdvertProvider {
public:
    virtual ~IAdvertProvider() = default;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;
};

} // namespace Gameplay::Game::Services
