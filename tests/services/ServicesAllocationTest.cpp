// What the game services do at one-off events in play must not reach the heap once
// warm: progress read and written (the tutorial flag, a level's time, the death count)
// once its entries exist, and analytics events.

#include "AllocationCounter.h"

#include "engine/MemoryPreferences.h"
#include "engine/PreferencesStore.h"
#include "engine/ScratchDir.h"
#include "engine/internal/PreferencesFormat.h"
#include "services/Analytic.h"
#include "services/PlatformAnalyticService.h"
#include "services/PlayerPrefsSafe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>
#include <unistd.h>

using AllocationCounter::allocations;
using AllocationCounter::counting;
using Gameplay::Game::Services::PlayerPrefsSafe;

TEST(PrefsMemory, ReadingAndRewritingExistingEntriesAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    Engine::MemoryPreferences store;
    PlayerPrefsSafe prefs{
        store, "device-1", {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
    // Entries as a saved game has them; a level time's text is long enough to need the
    // heap in a fresh string (24 cipher bytes, 32 Base64 digits).
    prefs.SetInt("Tutorial", 0);
    prefs.SetFloat("Level 12", 123.4567f);
    prefs.SetString("LastSavedDate", "{\"value\":638000000000000000}");

    long made = 0;
    int tutorial = -1;
    float time = 0;
    bool has = false;
    for (int round = 0; round < 3; ++round) {
        allocations = 0;
        counting = true;
        prefs.SetInt("Tutorial", round % 2);
        tutorial = prefs.GetInt("Tutorial", -1);
        prefs.SetFloat("Level 12", 100.25f + static_cast<float>(round));
        time = prefs.GetFloat("Level 12", -1);
        has = prefs.HasKey("LastSavedDate") && prefs.TryGetInt("LastSavedDate") == std::nullopt;
        counting = false;
        made += allocations;
    }
    EXPECT_EQ(made, 0);
    EXPECT_EQ(tutorial, 0);
    EXPECT_FLOAT_EQ(time, 102.25f);
    EXPECT_TRUE(has);
    // What was written in place reads back through a fresh reader of the same store.
    PlayerPrefsSafe again{
        store, "device-1", {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
    EXPECT_EQ(again.GetString("LastSavedDate"), "{\"value\":638000000000000000}");
    EXPECT_EQ(again.TryGetFloat("Level 12"), 102.25f);
}

// A new player's run: the tutorial's tap makes a protected entry for the first time, then
// every level won makes its best time (and saves the date), and the store is written to
// disk at the end of each of those frames, as the frame loop does it. Past the first write
// there is a file to keep as the previous generation.
TEST(PrefsMemory, FirstSavesOfNewEntriesAndTheStoreWritesAllocateNothing) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    ScratchDir dir;
    const auto file = dir / "data" / Engine::PreferencesStore::FileName; // no folder yet
    Engine::PreferencesStore store(file);
    PlayerPrefsSafe prefs{
        store, "device-1", {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
    std::vector<std::string> levels;
    for (int n = 1; n <= 50; ++n)
        levels.push_back("Level " + std::to_string(n));

    std::string before;
    for (std::size_t round = 0; round <= levels.size(); ++round) {
        allocations = 0;
        counting = true;
        if (round == 0) {
            prefs.SetInt("Tutorial", 1);
        } else {
            prefs.SetFloat(levels[round - 1], 10.25f + static_cast<float>(round));
            prefs.SetString("LastSavedDate",
                            round % 2 ? "{\"value\":638000000000000000}" : "{\"value\":638000000000000001}");
        }
        const bool written = store.FlushIfDirty();
        counting = false;
        ASSERT_EQ(allocations, 0) << "round " << round;
        ASSERT_TRUE(written) << "round " << round;
        EXPECT_FALSE(store.IsDirty());
        if (round > 0) {
            EXPECT_EQ(ScratchDir::Read(store.PreviousFile()), before) << "the replaced file is kept";
        }
        before = ScratchDir::Read(file);
    }
    // The file is the format's own encoding of what it holds, and reads back.
    Engine::Internal::PreferenceMap entries;
    ASSERT_EQ(Engine::Internal::DecodePreferences(before, entries), "");
    EXPECT_EQ(entries.size(), levels.size() + 2);
    EXPECT_EQ(Engine::Internal::EncodePreferences(entries), before);
    Engine::PreferencesStore reopened(file, {.readOnly = true});
    PlayerPrefsSafe again{
        reopened, "device-1", {"12345678", {1, 2, 3, 4, 5, 6, 7, 8}, {8, 7, 6, 5, 4, 3, 2, 1}}};
    EXPECT_EQ(again.GetInt("Tutorial", -1), 1);
    EXPECT_EQ(again.GetFloat("Level 1", -1), 11.25f);
    EXPECT_EQ(again.GetFloat("Level 50", -1), 60.25f);
    EXPECT_EQ(again.GetString("LastSavedDate"), "{\"value\":638000000000000001}");
}

// Number entries made first (settings written before any progress) leave the spares
// with room for text to the text entries, also after deletes hand spares back.
TEST(PrefsMemory, NumberEntriesLeaveTheTextSparesTheirRoom) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    Engine::MemoryPreferences store;
    constexpr std::size_t Spares = Engine::MemoryPreferences::SpareEntries;
    std::vector<std::string> numbers, texts;
    for (std::size_t i = 0; i < Spares; ++i) {
        numbers.push_back("number " + std::to_string(i));
        texts.push_back("text " + std::to_string(i));
    }
    const std::string text(Engine::MemoryPreferences::SpareValueRoom, 'x'); // past any inline room
    for (int round = 0; round < 2; ++round) {
        allocations = 0;
        counting = true;
        for (std::size_t i = 0; i < Spares; ++i)
            i % 2 ? store.SetInt(numbers[i], static_cast<std::int32_t>(i))
                  : store.SetFloat(numbers[i], static_cast<float>(i));
        for (std::size_t i = 0; i < Spares; ++i)
            store.SetString(texts[i], text);
        counting = false;
        EXPECT_EQ(allocations, 0) << "round " << round;
        EXPECT_EQ(store.GetInt(numbers[1]), 1);
        EXPECT_EQ(store.GetFloat(numbers[2]), 2.0f);
        EXPECT_EQ(store.GetString(texts[Spares - 1]), text);
        store.DeleteAll(); // every entry back among the spares of its kind
    }
}

TEST(AnalyticsMemory, EventsOfAWarmServiceAllocateNothing) {
    ASSERT_TRUE(AllocationCounter::InstallHooks());
    auto dir =
        std::filesystem::temp_directory_path() / ("roach-analytics-memory-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto sink = std::make_shared<Varnel::Analytics::PlatformAnalyticService>(dir / "a.jsonl");
    Gameplay::Game::Services::Analytic analytic(sink);
    const std::string level = "Level 23: The Knife Drawer";
    analytic.LogLevelStarted(23);

    allocations = 0;
    counting = true;
    analytic.LogDeath(level, Gameplay::Game::WeaponType::Knife, 3);
    analytic.LogRefresh(level);
    analytic.LogLevelStarted(23);
    analytic.LogLevelEnded(23);
    counting = false;
    EXPECT_EQ(allocations, 0);
    EXPECT_GT(std::filesystem::file_size(dir / "a.jsonl"), 100u);
    std::filesystem::remove_all(dir);
}
