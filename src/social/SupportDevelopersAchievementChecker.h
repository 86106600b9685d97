#pragma once

#include "di/Deps.h"
#include "di/Roles.h"

#include <memory>

namespace Gameplay::Game::Services {
class IAdsService;
class ISaveService;
} // namespace Gameplay::Game::Services

namespace Gameplay::Social {

class GameSocialService;

/// Every advert shown adds one to the saved count and reports it toward the support
/// achievement (ten percent an advert). Lives for the whole run.
class SupportDevelopersAchievementChecker final : public Di::IInitializable, public Di::IDisposable {
public:
    using Deps = Di::Deps<Game::Services::IAdsService, Game::Services::ISaveService, GameSocialService>;
    SupportDevelopersAchievementChecker(std::shared_ptr<Game::Services::IAdsService> adsService,
                                        std::shared_ptr<Game::Services::ISaveService> saveService,
                                        std::shared_ptr<GameSocialService> socialService);

    void Initialize() override;
    void Dispose() override;
    void OnShow();

private:
    std::shared_ptr<Game::Services::IAdsService> _adsService;
    std::shared_ptr<Game::Services::ISaveService> _saveService;
    std::shared_ptr<GameSocialService> _socialService;
    int _subscription = 0;
};

} // namespace Gameplay::Social
