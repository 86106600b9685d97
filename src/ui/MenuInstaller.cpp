#include "ui/MenuInstaller.h"

#include "di/DiContainer.h"
#include "services/ISaveService.h"
#include "services/SaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"

namespace Gameplay::Menu {

void MenuInstaller::InstallBindings(Di::DiContainer& container) {
    auto& sound = container.Resolve<Common::SoundService>();
    auto& save = container.Resolve<Game::Services::ISaveService>();
    auto& social = container.Resolve<Social::GameSocialService>();
    sound.Play(Common::SoundEffect::BackgroundMenu, 0.05f, true);
    social.ReportSunset(save.DaysBetweenLastDateAnd(Game::Services::SaveService::SystemUtcNow()));
    social.ReportFiveDaysInRow(save.GetDaysInRow());
    social.LoadAchievements(save.GetHighestCompletedLevel());
}

} // namespace Gameplay::Menu
