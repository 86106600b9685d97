/*
 * Builds level prefabs by name through the container of a HazardKit world and checks what comes
 * out. One test walks a table of ten prefabs, runs each for two frames under a log capture and,
 * for the hazards, compares weapon and death sound with the table. The other checks that a built
 * win zone has picked a valid picture.
 */
#include "HazardKit.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "level/Damagable.h"
#include "level/KnifeInstaller.h"
#include "level/WinTrigger.h"

#include <gtest/gtest.h>

#include <string>

using namespace Gameplay::Game;
using namespace Gameplay::Game::View;

// Every level object's prefab builds without a content error, and the hazards carry the
// weapon and death sound their names suggest.
TEST(HazardPrefabs, BuildCleanlyWithTheirWeapons) {
    struct Case {
        const char* prefab;
        WeaponType weapon; // None: not a hazard
        Gameplay::Common::SoundEffect sound;
    };
    using Gameplay::Common::SoundEffect;
    const Case cases[] = {
        {"Fork", WeaponType::Fork, SoundEffect::DeathFromFork},
        {"Saw", WeaponType::Saw, SoundEffect::DeathFromSaw},
        {"Knife", WeaponType::Knife, SoundEffect::Death},
        {"Oven", WeaponType::Oven, SoundEffect::DeathFromOven},
        {"KnifeThrower", WeaponType::None, SoundEffect::Death},
        {"Platform", WeaponType::None, SoundEffect::Death},
        {"Lift", WeaponType::None, SoundEffect::Death},
        {"WinZone", WeaponType::None, SoundEffect::Death},
        {"FlyObject", WeaponType::None, SoundEffect::Death},
        {"AdvertObject", WeaponType::None, SoundEffect::Death},
    };
    for (const Case& c : cases) {
        HazardKit::World w;
        KnifeInstaller{}.InstallBindings(w.container);
        // The capture starts before the prefab is built, so errors from building, waking and the
        // first two frames all land in it. The world is new for each row, so one prefab's errors
        // can't count against the next.
        Engine::Log::Capture log;
        Engine::GameObject& go = w.container.Instantiate(*Engine::Prefab::Named(c.prefab));
        w.Frames(2);
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0)
            << c.prefab << ": " << (log.Entries().empty() ? "" : log.Entries()[0].message);
        // Rows with None end here, so their sound column is a filler that nothing compares.
        if (c.weapon == WeaponType::None)
            continue;
        auto* hazard = go.GetComponentInChildren<Damagable>(true);
        ASSERT_NE(hazard, nullptr) << c.prefab;
        EXPECT_EQ(hazard->WeaponType(), c.weapon) << c.prefab;
        EXPECT_EQ(hazard->_deathSoundEffect, c.sound) << c.prefab;
    }
}

TEST(HazardPrefabs, TheWinZoneShowsOneOfItsPictures) {
    HazardKit::World w;
    Engine::GameObject& go = w.container.Instantiate(*Engine::Prefab::Named("WinZone"));
    w.Frame();
    auto* zone = go.GetComponent<WinTrigger>();
    ASSERT_NE(zone, nullptr);
    EXPECT_GE(zone->PictureIndex(), 0);
    EXPECT_LT(zone->PictureIndex(), static_cast<int>(zone->_sprites.size()));
    EXPECT_GE(zone->_sprites.size(), 3u);
}
