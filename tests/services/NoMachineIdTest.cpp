#include "engine/DeviceId.h"
#include "engine/Log.h"
#include "engine/PreferencesStore.h"
#include "services/PlayerPrefsSafe.h"

#include "engine/ScratchDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using Engine::PreferencesStore;
using Gameplay::Game::Services::PlayerPrefsSafe;
using Gameplay::Game::Services::PlayerPrefsSafeSecrets;

// A machine with no machine id at all (a container, a stripped-down system): the
// identifier made up on the first run is kept, so the saves it keys stay readable on
// every later run, and a second game process finds the same identifier.
TEST(NoMachineId, SavesStayReadableAcrossRuns) {
    Engine::Log::SetQuiet(true);
    ScratchDir data, machine;
    const std::vector<std::filesystem::path> noSource{machine / "machine-id", machine / "dbus-machine-id"};
    ASSERT_FALSE(Engine::DeviceId::HasStableSource(data.Path(), noSource));
    auto run = [&](auto&& body) {
        PreferencesStore store(data / PreferencesStore::FileName);
        PlayerPrefsSafe prefs(store, Engine::DeviceId::Resolve(data.Path(), true, noSource),
                              PlayerPrefsSafeSecrets::FromSettings());
        body(prefs);
        store.Save();
    };
    run([](PlayerPrefsSafe& prefs) { prefs.SetInt("LevelReached", 7); });
    for (int i = 0; i < 3; ++i)
        run([](PlayerPrefsSafe& prefs) { EXPECT_EQ(prefs.GetInt("LevelReached", -1), 7); });
    // A FIFO in place of the kept identifier is refused at once, not waited on; the
    // data dir then holds a fresh identifier that the next runs keep.
    std::filesystem::remove(data / Engine::DeviceId::FileName);
    ASSERT_EQ(::mkfifo((data / Engine::DeviceId::FileName).c_str(), 0600), 0);
    std::string fresh = Engine::DeviceId::Resolve(data.Path(), true, noSource);
    EXPECT_EQ(Engine::DeviceId::Resolve(data.Path(), true, noSource), fresh);
    Engine::Log::SetQuiet(false);
}
