/*
 * Exercises a store of typed preferences through its file on disk, and the text format beneath it
 * through EncodePreferences and DecodePreferences. Setters change memory only; Save, FlushIfDirty
 * or the destructor writes the file and keeps the one before it as ".prev", which is loaded when
 * the current file is damaged. Tests therefore change a store, then open a second one on the same
 * path to see what really reached the disk. Log captures and injected faults cover the failure
 * paths.
 */
#include "engine/AtomicFile.h"
#include "engine/PreferencesStore.h"
#include "engine/Log.h"
#include "engine/internal/PreferencesFormat.h"

#include "engine/ScratchDir.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <limits>

using Engine::LogLevel;
using Engine::PreferencesOrigin;
using Engine::PreferencesStore;
using namespace Engine::Internal;

namespace {

// Gives every test a scratch folder of its own and keeps the expected warnings and errors quiet
// while it runs.
class PreferencesStoreTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Log::SetQuiet(true); }
    void TearDown() override { Engine::Log::SetQuiet(false); }

    std::filesystem::path File() const { return _dir / PreferencesStore::FileName; }
    std::filesystem::path Previous() const {
        return _dir / (std::string(PreferencesStore::FileName) + ".prev");
    }

    ScratchDir _dir;
};

TEST_F(PreferencesStoreTest, EveryTypeSurvivesAReopen) {
    // The length is given because the text holds a NUL: without it the string would end after the
    // 11 bytes before that NUL. All 28 bytes must come back.
    const std::string awkward("line\nbreak \0 nul and \xff bytes", 28);
    {
        PreferencesStore store(File());
        EXPECT_EQ(store.Origin(), PreferencesOrigin::NewFile);
        store.SetString("text", awkward);
        store.SetString("", "empty key");
        store.SetString("empty", "");
        store.SetInt("min", std::numeric_limits<std::int32_t>::min());
        store.SetInt("max", std::numeric_limits<std::int32_t>::max());
        store.SetFloat("half", 12.5f);
        store.SetFloat("third", 1.0f / 3.0f);
        // The smallest positive float and infinity are values that a careless conversion to text
        // and back would turn into zero or an error.
        store.SetFloat("tiny", std::numeric_limits<float>::denorm_min());
        store.SetFloat("inf", -std::numeric_limits<float>::infinity());
        store.Save();
        EXPECT_FALSE(store.IsDirty());
    }
    PreferencesStore store(File());
    EXPECT_EQ(store.Origin(), PreferencesOrigin::Current);
    EXPECT_EQ(store.GetString("text"), awkward);
    EXPECT_EQ(store.GetString(""), "empty key");
    EXPECT_TRUE(store.HasKey("empty"));
    // The default differs from the stored value, so this tells a stored empty string from an
    // absent key.
    EXPECT_EQ(store.GetString("empty", "default"), "");
    EXPECT_EQ(store.GetInt("min"), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(store.GetInt("max"), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(store.GetFloat("half"), 12.5f);
    EXPECT_EQ(store.GetFloat("third"), 1.0f / 3.0f); // exact, not a rounded text
    EXPECT_EQ(store.GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
    EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(store.Keys().size(), 9u);
}

TEST_F(PreferencesStoreTest, MissingKeysAndOtherTypesGiveTheDefault) {
    PreferencesStore store(File());
    store.SetInt("n", 7);
    store.SetString("s", "x");
    EXPECT_EQ(store.GetString("n", "d"), "d");
    // Types are not converted: the stored integer 7 gives the default 1.5, not 7.0.
    EXPECT_EQ(store.GetFloat("n", 1.5f), 1.5f);
    EXPECT_EQ(store.GetInt("s", -1), -1);
    EXPECT_EQ(store.GetInt("absent", 3), 3);
    store.SetFloat("n", 2.5f); // a set replaces whatever type was there
    EXPECT_EQ(store.GetInt("n", -1), -1);
    EXPECT_EQ(store.GetFloat("n"), 2.5f);
}

TEST_F(PreferencesStoreTest, DeletesArePersisted) {
    {
        PreferencesStore store(File());
        store.SetInt("a", 1);
        store.SetInt("b", 2);
        // Saving before the delete puts "a" on disk, so the second save really has to remove it
        // from the file.
        store.Save();
        store.DeleteKey("a");
        store.Save();
    }
    {
        PreferencesStore store(File());
        EXPECT_FALSE(store.HasKey("a"));
        EXPECT_EQ(store.GetInt("b"), 2);
        store.DeleteAll();
        store.Save();
    }
    EXPECT_TRUE(PreferencesStore(File()).Keys().empty());
}

// Entries past the spares made with the store, and spares used again after deletes
// (holding another type's value before), all read back as set.
TEST_F(PreferencesStoreTest, ManyNewEntriesAndReusedOnesReadBackAsSet) {
    // Twice the spares plus five forces the store to make entries beyond them. The number is odd
    // whatever SpareEntries is, which the key count below relies on.
    const int many = static_cast<int>(Engine::MemoryPreferences::SpareEntries) * 2 + 5;
    const std::string longText(300, 'x');
    {
        PreferencesStore store(File());
        for (int i = 0; i < many; ++i)
            store.SetString("key " + std::to_string(i), i % 3 ? "text " + std::to_string(i) : longText);
        for (int i = 0; i < many; i += 2)
            store.DeleteKey("key " + std::to_string(i));
        // These integers come after the deletes, so they can land in entries that held text a
        // moment ago.
        for (int i = 0; i < many; ++i)
            store.SetInt("number " + std::to_string(i), i);
        store.SetFloat("half", 0.5f);
        store.Save();
    }
    PreferencesStore store(File());
    // Deleting the even indexes of an odd count leaves many / 2 text keys, then come many numbers
    // and "half". With many = 25 that is 12 + 25 + 1 = 38.
    EXPECT_EQ(store.Keys().size(), static_cast<std::size_t>(many / 2 + many + 1));
    for (int i = 0; i < many; ++i) {
        std::string key = "key " + std::to_string(i);
        if (i % 2 == 0)
            EXPECT_FALSE(store.HasKey(key)) << key;
        else
            EXPECT_EQ(store.GetString(key), i % 3 ? "text " + std::to_string(i) : longText) << key;
        EXPECT_EQ(store.GetInt("number " + std::to_string(i), -1), i);
        // An entry used again must not still answer with the text it held before.
        EXPECT_EQ(store.GetString("number " + std::to_string(i), "not a string"), "not a string");
    }
    EXPECT_EQ(store.GetFloat("half"), 0.5f);
}

// The data folder is made when the store opens; a player who deletes it while the game
// runs still gets the next save.
TEST_F(PreferencesStoreTest, AWriteRemakesTheFolderRemovedSinceTheStoreOpened) {
    auto file = _dir / "data" / "nested" / PreferencesStore::FileName;
    PreferencesStore store(file);
    EXPECT_TRUE(std::filesystem::is_directory(file.parent_path()));
    std::filesystem::remove_all(_dir / "data");
    store.SetInt("Progress", 4);
    EXPECT_TRUE(store.FlushIfDirty());
    // A second, read-only store reads the value from the file, not from the first store's memory.
    EXPECT_EQ(PreferencesStore(file, {.readOnly = true}).GetInt("Progress"), 4);
}

TEST_F(PreferencesStoreTest, WritesOnlyWhenSomethingChanged) {
    PreferencesStore store(File());
    // A flush with nothing to write counts as success; false is kept for changes that did not get
    // written.
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(std::filesystem::exists(File())) << "nothing changed, nothing written";

    store.SetInt("level", 3);
    EXPECT_TRUE(store.IsDirty());
    EXPECT_FALSE(std::filesystem::exists(File())) << "setters do not write";
    EXPECT_TRUE(store.FlushIfDirty());
    EXPECT_FALSE(store.IsDirty());
    auto written = std::filesystem::last_write_time(File());

    // Setting an equal value or deleting an absent key must not mark the store dirty, or the next
    // flush would rewrite the file for nothing.
    store.SetInt("level", 3); // same value
    store.DeleteKey("never there");
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(std::filesystem::last_write_time(File()), written);
}

TEST_F(PreferencesStoreTest, PendingChangesAreWrittenOnDestruction) {
    { PreferencesStore(File()).SetString("quit", "saved"); }
    // The temporary store above was never saved by hand. It is destroyed at the end of its
    // statement, and that is what wrote the value.
    EXPECT_EQ(PreferencesStore(File()).GetString("quit"), "saved");
}

TEST_F(PreferencesStoreTest, DamagedFileIsKeptAsideAndThePreviousGenerationLoads) {
    {
        // Two saves make two generations: 5 in the current file and 4 in ".prev".
        PreferencesStore store(File());
        store.SetInt("Progress", 4);
        store.Save();
        store.SetInt("Progress", 5);
        store.Save();
    }
    std::string damaged = ScratchDir::Read(File());
    // Flips a single bit in the middle of the file, leaving its length unchanged.
    damaged[damaged.size() / 2] ^= 0x20;
    ScratchDir::Write(File(), damaged);

    Engine::Log::Capture log;
    PreferencesStore store(File());
    EXPECT_EQ(store.Origin(), PreferencesOrigin::Previous);
    // Falling back costs the last save: the value is 4, not 5.
    EXPECT_EQ(store.GetInt("Progress"), 4);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "preferences.dat is damaged ("));

    auto kept = _dir.FilesStartingWith("preferences.dat.broken-");
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(ScratchDir::Read(_dir / kept[0]), damaged) << "the damaged file is kept byte for byte";
}

TEST_F(PreferencesStoreTest, WhenBothGenerationsAreDamagedItStartsEmptyAndDeletesNothing) {
    // The entry header announces a key of 3 bytes and a value of 1, but the text stops after the
    // key.
    ScratchDir::Write(File(), "RoachRelayPreferences 1 1\ns 3 1\nkey");
    ScratchDir::Write(Previous(), "not a store at all");
    {
        Engine::Log::Capture log;
        PreferencesStore store(File());
        EXPECT_EQ(store.Origin(), PreferencesOrigin::EmptyAfterDamage);
        EXPECT_TRUE(store.Keys().empty());
        EXPECT_EQ(log.Count(LogLevel::Warning, "is damaged"), 2);
        // Saving twice replaces both generations. The second save moves a new file onto ".prev",
        // so the damaged texts survive only as the copies set aside on opening.
        store.SetInt("fresh", 1);
        store.Save();
        store.SetInt("fresh", 2);
        store.Save();
    }
    auto kept = _dir.FilesStartingWith("preferences.dat");
    // current, its damaged copy, previous, its damaged copy
    ASSERT_EQ(kept.size(), 4u) << ::testing::PrintToString(kept);
    // The indexes rely on the list being in name order: ".broken-" sorts before ".prev", so 1 is
    // the copy of the current file and 3 the copy of the previous one.
    EXPECT_EQ(ScratchDir::Read(_dir / kept[3]), "not a store at all");
    EXPECT_EQ(ScratchDir::Read(_dir / kept[1]), "RoachRelayPreferences 1 1\ns 3 1\nkey");
}

TEST_F(PreferencesStoreTest, ReadOnlyStoreTouchesNothing) {
    ScratchDir::Write(File(), "garbage");
    {
        PreferencesStore store(File(), {.readOnly = true});
        EXPECT_EQ(store.Origin(), PreferencesOrigin::EmptyAfterDamage);
        // Leaves a pending change when the store is destroyed, which a writable store would then
        // write out.
        store.SetInt("x", 1);
    }
    EXPECT_EQ(ScratchDir::Read(File()), "garbage");
    // One file means that no copy was set aside and no temp file was made.
    EXPECT_EQ(_dir.FilesStartingWith("preferences").size(), 1u);
}

TEST_F(PreferencesStoreTest, FailedWriteIsLoggedKeepsTheOldFileAndIsRetried) {
    PreferencesStore store(File());
    store.SetInt("Progress", 1);
    store.Save();

    // A directory where the temp file goes makes every write fail, as a full disk would.
    std::filesystem::path temp = File();
    temp += ".tmp";
    std::filesystem::create_directory(temp);
    Engine::Log::Capture log;
    store.SetInt("Progress", 2);
    store.Save();
    EXPECT_TRUE(store.IsDirty());
    // After a failure FlushIfDirty holds off and returns false, while Save tries again at once. A
    // caller that flushes often thus does not hammer a failing disk.
    EXPECT_FALSE(store.FlushIfDirty()) << "waits before the next attempt";
    store.Save();
    EXPECT_EQ(log.Count(LogLevel::Error, "Preferences not saved"), 1) << "one error per run of failures";
    EXPECT_EQ(PreferencesStore(File(), {.readOnly = true}).GetInt("Progress"), 1);

    std::filesystem::remove(temp);
    store.Save();
    EXPECT_FALSE(store.IsDirty());
    EXPECT_EQ(PreferencesStore(File(), {.readOnly = true}).GetInt("Progress"), 2);
    // The failed attempts must not have shifted the generations: ".prev" holds 1, the last value
    // that was really saved.
    EXPECT_EQ(PreferencesStore(Previous(), {.readOnly = true}).GetInt("Progress"), 1);
}

TEST_F(PreferencesStoreTest, RefusesWhatItCouldNotReadBack) {
    PreferencesStore store(File());
    PreferencesLimits limits;
    Engine::Log::Capture log;
    // Both strings are one byte over their limit. They are refused when set, so nothing enters the
    // store that a later load would reject.
    store.SetString(std::string(limits.maxKeyBytes + 1, 'k'), "v");
    store.SetString("k", std::string(limits.maxValueBytes + 1, 'v'));
    EXPECT_EQ(log.Count(LogLevel::Error, "not stored"), 2);
    EXPECT_TRUE(store.Keys().empty());
    EXPECT_FALSE(store.IsDirty());
}

// --- the file format -------------------------------------------------------

PreferenceMap Sample() {
    return {{"a", std::string("x\ny")}, {"n", std::int32_t{-42}}, {"f", 0.1f}};
}

// DecodePreferences returns an empty string on success and otherwise a message, so the checks for
// a non-empty result mean "refused".
TEST(PreferencesFormat, EveryCutOrFlippedByteIsRejected) {
    const std::string good = EncodePreferences(Sample());
    PreferenceMap out;
    ASSERT_EQ(DecodePreferences(good, out), "");
    EXPECT_EQ(out, Sample());
    // The last cut removes only the final byte, so even a file that lacks nothing but its closing
    // newline is refused.
    for (std::size_t n = 0; n < good.size(); ++n)
        EXPECT_NE(DecodePreferences(std::string_view(good).substr(0, n), out), "") << "cut at " << n;
    for (std::size_t i = 0; i < good.size(); ++i) {
        std::string bad = good;
        // Changes the lowest bit of each byte in turn, those of the checksum line included.
        bad[i] ^= 0x01;
        EXPECT_NE(DecodePreferences(bad, out), "") << "flip at " << i;
        // A failed decode leaves the map empty, so a caller never sees half of a broken file.
        EXPECT_TRUE(out.empty());
    }
    EXPECT_NE(DecodePreferences(good + "x", out), "");
}

// Hand-made files with a valid checksum, so each one fails on exactly its own fault.
std::string WithChecksum(std::string body) {
    // This is 64-bit FNV-1a: exclusive-or with the byte first, then multiply, wrapping at 64 bits.
    // The bytes are taken as unsigned, since a negative char would disturb the upper bits of the
    // hash.
    std::uint64_t h = 14695981039346656037ull;
    for (unsigned char c : body)
        h = (h ^ c) * 1099511628211ull;
    // Sixteen hex digits, padded with zeros, and the terminating NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return body + "end " + hex + "\n";
}

TEST(PreferencesFormat, NamesWhatIsWrong) {
    // Tiny limits let short texts go over them, such as a 9-byte key against 8 or a file of 201
    // bytes against 200.
    PreferencesLimits small{.maxFileBytes = 200, .maxEntries = 2, .maxKeyBytes = 8, .maxValueBytes = 16};
    // An entry is a header with type, key length and value length, then key and value run
    // together. "i 1 10" with "k2147483648" is key k and value 2147483648, one more than a 32-bit
    // integer holds. Cases without a checksum must be reported for their own fault, so those
    // checks cannot wait for the checksum.
    struct Case {
        std::string file;
        std::string error;
    } cases[] = {
        {"RoachRelayPreferences 2 0\n", "format version 2 is not 1"},
        {WithChecksum("RoachRelayPreferences 1 3\n"), "3 entries, at most 2"},
        {WithChecksum("RoachRelayPreferences 1 1\ns 9 1\n123456789x\n"),
         "entry 1: key of 9 bytes, at most 8"},
        {WithChecksum("RoachRelayPreferences 1 1\ns 1 4294967295\n"), "entry 1: value of 4294967295 bytes"},
        {WithChecksum("RoachRelayPreferences 1 1\ns 1 99999999999\n"), "entry 1: bad entry header"},
        {WithChecksum("RoachRelayPreferences 1 1\ns 01 1\nkv\n"), "entry 1: bad entry header"},
        {WithChecksum("RoachRelayPreferences 1 1\nx 1 1\nkv\n"), "entry 1: unknown entry type"},
        {WithChecksum("RoachRelayPreferences 1 1\ni 1 10\nk2147483648\n"), "entry 1: not a 32-bit integer"},
        {WithChecksum("RoachRelayPreferences 1 1\ni 1 2\nk 1\n"), "entry 1: not a 32-bit integer"},
        {WithChecksum("RoachRelayPreferences 1 1\nf 1 3\nk1,5\n"), "entry 1: not a float"},
        {WithChecksum("RoachRelayPreferences 1 2\ni 1 1\nk1\ni 1 1\nk2\n"), "entry 2: key appears twice"},
        {"RoachRelayPreferences 1 1\ns 1 5\nkv\n", "entry 1: file ends inside the entry"},
        {std::string(201, ' '), "file of 201 bytes, at most 200"},
        {"{\"json\": true}", "not a preferences file"},
    };
    for (const Case& c : cases) {
        PreferenceMap out;
        std::string error = DecodePreferences(c.file, out, small);
        EXPECT_NE(error.find(c.error), std::string::npos) << "got: " << error << "\nfor: " << c.file;
    }
    PreferenceMap out;
    // The counterpart to the cases above: a hand-made file without a fault is accepted, and a
    // float may be written with an exponent.
    EXPECT_EQ(DecodePreferences(WithChecksum("RoachRelayPreferences 1 1\nf 1 4\nk-1e3\n"), out, small), "");
    EXPECT_EQ(std::get<float>(out.at("k")), -1000.0f);
}

} // namespace

// A full disk or a failing one, at each step of the atomic write: the store on disk
// stays the last one saved, the failure is logged once per run of failures, and the
// next save after the fault clears writes everything.
TEST_F(PreferencesStoreTest, DiskFullOrFailingAtWriteFsyncOrRenameKeepsThePreviousStore) {
    for (const char* call : {"write", "fsync", "rename"}) {
        for (int error : {ENOSPC, EIO}) {
            // Each of the six combinations starts in a new folder, so files left by one failure
            // cannot affect the next.
            ScratchDir dir;
            auto file = dir / PreferencesStore::FileName;
            PreferencesStore store(file);
            store.SetInt("Progress", 1);
            store.Save();

            Engine::Log::Capture log;
            // The hook gets the name of the call about to be made and returns the error to fail it
            // with, or 0 to let it through. It refers to the loop variables, so it must be cleared
            // before they go out of scope.
            Engine::SetFileFaultForTesting([&](std::string_view c) { return c == call ? error : 0; });
            store.SetInt("Progress", 2);
            store.Save();
            // A newer value set between the two failures: the save that finally works must write
            // 3, and 2 never reaches the disk.
            store.SetInt("Progress", 3);
            store.Save();
            Engine::SetFileFaultForTesting({});
            std::string what = std::string(call) + " " + std::strerror(error);
            EXPECT_TRUE(store.IsDirty()) << what;
            EXPECT_EQ(log.Count(LogLevel::Error, "Preferences not saved"), 1) << what;
            EXPECT_TRUE(log.Contains(LogLevel::Error, std::strerror(error))) << what;
            EXPECT_EQ(PreferencesStore(file, {.readOnly = true}).GetInt("Progress"), 1) << what;
            // This matters for rename above all, where the temp file is already complete when the
            // step fails.
            EXPECT_EQ(dir.FilesStartingWith(std::string(PreferencesStore::FileName) + ".tmp").size(), 0u)
                << what << ": no temp file left behind";

            store.Save();
            EXPECT_FALSE(store.IsDirty()) << what;
            EXPECT_EQ(PreferencesStore(file, {.readOnly = true}).GetInt("Progress"), 3) << what;
        }
    }
}

TEST_F(PreferencesStoreTest, AFileThatCannotBeReadIsNotCalledDamaged) {
    std::filesystem::create_directories(File()); // a folder where the store should be
    Engine::Log::Capture log;
    PreferencesStore store(File(), {.readOnly = true});
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "preferences.dat cannot be read (")) << "names the cause";
    // The two warnings must stay apart: a file that cannot be read says nothing about whether its
    // contents are good.
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "damaged"));
    EXPECT_TRUE(std::filesystem::is_directory(File())) << "read-only: left where it is";
}
