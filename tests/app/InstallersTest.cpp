/*
 * Checks that the installer names used by scene files are registered, that LevelsInstaller binds a
 * level list with entries, and that an unknown name throws.
 */
#include "app/Installers.h"
#include "di/DiContainer.h"
#include "di/InstallerRegistry.h"
#include "level/LevelsConfig.h"

#include <gtest/gtest.h>

TEST(Installers, SceneFilesCanNameEveryGameInstaller) {
    Di::InstallerRegistry registry;
    App::RegisterInstallers(registry);
    for (const char* name : {"ContextInstaller", "LevelsConfigInstaller", "LevelsInstaller",
                             "SandboxInstaller", "StartInstaller", "HazardsInstaller", "KnifeInstaller"})
        EXPECT_TRUE(registry.Contains(name)) << name;

    // A registered name alone does not prove a working installer, so one is created and its
    // binding resolved.
    Di::DiContainer container;
    registry.Create("LevelsInstaller")->InstallBindings(container);
    const auto& levels = container.Resolve<Gameplay::Game::LevelsConfig>();
    ASSERT_FALSE(levels.levels.empty()) << "the shipped level list";
    EXPECT_THROW(registry.Create("NoSuchInstaller"), std::invalid_argument);
}
