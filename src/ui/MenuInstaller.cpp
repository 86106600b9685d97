/*
 * Sets up the menu scene's bindings each time it opens. The sound, save and social services are
 * resolved first, so the container must be able to supply them before this installer runs.
 * Progress read from the save service is passed straight to the social service, and the button
 * pool is bound last.
 */
#include "ui/MenuInstaller.h"

#include "di/DiContainer.h"
#include "di/MonoMemoryPool.h"
#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Prefab.h"
#include "services/ISaveService.h"
#include "services/SaveService.h"
#include "services/SoundService.h"
#include "social/GameSocialService.h"
#include "ui/MenuButton.h"

namespace Gameplay::Menu {

void MenuInstaller::InstallBindings(Di::DiContainer& container) {
    auto& sound = container.Resolve<Common::SoundService>();
    auto& save = container.Resolve<Game::Services::ISaveService>();
    auto& social = container.Resolve<Social::GameSocialService>();
    sound.Play(Common::SoundEffect::BackgroundMenu, 0.05f, true);
    social.ReportSunset(save.DaysBetweenLastDateAnd(Game::Services::SaveService::SystemUtcNow()));
    social.ReportFiveDaysInRow(save.GetDaysInRow());
    social.LoadAchievements(save.GetHighestCompletedLevel());
    // The starting size equals MenuPanel's own page size of nine, which is a separate number
    // there, so change the two together.
    Di::BindMemoryPool<MenuButton::Pool>(container)
        .WithInitialSize(ButtonsPerPage)
        .FromPrefab(Engine::Prefab::Named("MenuButton"))
        .UnderTransform(_buttonsParent ? &_buttonsParent->transform() : nullptr);
}

ROACH_REGISTER_COMPONENT(MenuInstaller, [](MenuInstaller& m, Engine::FieldReader& r) {
    r.ObjectRef("buttonsParent", m._buttonsParent);
});

} // namespace Gameplay::Menu
