/*
 * Listens for shown adverts and passes the value returned by SaveAdsShown on to the social
 * service. Initialize and Dispose begin and end the subscription, and repeating either has no
 * further effect.
 */
#include "social/SupportDevelopersAchievementChecker.h"

#include "services/IAdsService.h"
#include "services/ISaveService.h"
#include "social/GameSocialService.h"

namespace Gameplay::Social {

SupportDevelopersAchievementChecker::SupportDevelopersAchievementChecker(
    std::shared_ptr<Game::Services::IAdsService> adsService,
    std::shared_ptr<Game::Services::ISaveService> saveService,
    std::shared_ptr<GameSocialService> socialService)
    : _adsService(std::move(adsService)), _saveService(std::move(saveService)),
      _socialService(std::move(socialService)) {}

void SupportDevelopersAchievementChecker::Initialize() {
    // Zero means not subscribed. A second subscription would count each advert twice.
    if (!_subscription)
        _subscription = _adsService->AddShown([this] { OnShow(); });
}

void SupportDevelopersAchievementChecker::Dispose() {
    if (_subscription) {
        // The callback holds a bare this, so it has to be removed before the object is destroyed.
        _adsService->RemoveShown(_subscription);
        _subscription = 0;
    }
}

void SupportDevelopersAchievementChecker::OnShow() {
    _socialService->ReportAdsShown(_saveService->SaveAdsShown());
}

} // namespace Gameplay::Social
