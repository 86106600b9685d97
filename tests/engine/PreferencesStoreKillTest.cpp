#include "engine/Log.h"
#include "engine/PreferencesStore.h"

#include "engine/ScratchDir.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using Engine::PreferencesOrigin;
using Engine::PreferencesStore;

namespace {

constexpr int Keys = 40;

// The value of key k in saved state `seq`; lengths change with seq so that the
// file grows and shrinks between saves.
std::string Payload(int seq, int k) {
    return std::to_string(seq) + ":" + std::to_string(k) + ":" +
           std::string(static_cast<std::size_t>(seq % 37 + k) * 8, 'x');
}

[[noreturn]] void SaveForever(const std::filesystem::path& file) {
    PreferencesStore store(file);
    int seq = store.GetInt("seq");
    for (;;) {
        ++seq;
        for (int k = 0; k < Keys; ++k)
            store.SetString("k" + std::to_string(k), Payload(seq, k));
        store.SetFloat("f", static_cast<float>(seq) * 0.5f);
        store.SetInt("seq", seq);
        store.Save();
    }
}

/// The saved state held by `file`, or -1 if there is none; fails the test on
/// anything but a complete, consistent state.
int CheckState(const std::filesystem::path& file) {
    PreferencesStore store(file, {.readOnly = true});
    if (store.Origin() == PreferencesOrigin::NewFile)
        return -1;
    EXPECT_EQ(store.Origin(), PreferencesOrigin::Current) << file;
    int seq = store.GetInt("seq", -2);
    EXPECT_GE(seq, 1);
    EXPECT_EQ(store.GetFloat("f"), static_cast<float>(seq) * 0.5f);
    for (int k = 0; k < Keys; ++k)
        EXPECT_EQ(store.GetString("k" + std::to_string(k)), Payload(seq, k))
            << "key " << k << " of state " << seq;
    return seq;
}

/// The state saved so far, without judging it (the writer is still running).
int SavedSeq(const std::filesystem::path& file) {
    PreferencesStore store(file, {.readOnly = true});
    return store.GetInt("seq", -1);
}

TEST(PreferencesStoreKill, AWriterKilledAtAnyInstantLeavesAStateItSaved) {
    Engine::Log::SetQuiet(true);
    ScratchDir dir;
    const auto file = dir / PreferencesStore::FileName;
    auto previous = file;
    previous += ".prev";
    auto temp = file;
    temp += ".tmp";

    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> delayMicros(0, 6000);
    int lastSeq = -1, killedMidWrite = 0;
    const int Kills = 300;
    for (int i = 0; i < Kills && !HasFailure(); ++i) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0)
            SaveForever(file);

        if (i % 10 == 0) {
            // Now and then let the writer finish a save first, so the run shows progress
            // however slow the disk is under load; the other kills land anywhere.
            for (int waited = 0; waited < 5000 && SavedSeq(file) <= lastSeq; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ASSERT_EQ(kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer ended by itself";

        if (std::filesystem::exists(temp))
            ++killedMidWrite;
        int seq = CheckState(file);
        EXPECT_GE(seq, lastSeq) << "went back to an older state after kill " << i;
        lastSeq = seq;
        if (std::filesystem::exists(previous)) {
            EXPECT_LE(CheckState(previous), seq);
        }
        EXPECT_TRUE(dir.FilesStartingWith("preferences.dat.broken").empty()) << "after kill " << i;
    }
    Engine::Log::SetQuiet(false);
    EXPECT_GT(lastSeq, Kills / 10) << "the writer hardly ever got to save";
    std::cout << "[ info     ] " << Kills << " kills, " << killedMidWrite
              << " in the middle of a write, last state " << lastSeq << "\n";
}

} // namespace
