/*
 * Checks that gameplay events end up as JSON lines in a size-limited file, and that trouble with
 * that file never reaches the game. The tests go in either through the Analytic front end, which
 * turns game calls into named events with parameters, or directly through the
 * PlatformAnalyticService behind it, which formats and appends the lines. A clock passed to the
 * constructor replaces the real time with the text T, so whole lines can be compared. The last
 * test holds the hand-written formatter against the JSON library.
 */
#include "engine/Log.h"
#include "services/Analytic.h"
#include "services/PlatformAnalyticService.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <unistd.h>

using Varnel::Analytics::PlatformAnalyticService;

namespace {

// The process id in the name keeps test processes running at the same time out of each other's
// directories. Leftovers of an earlier run with the same id are removed first, because old lines
// would otherwise be counted as new ones.
std::filesystem::path FreshDir(const char* name) {
    auto dir = std::filesystem::temp_directory_path() /
               (std::string("roach-analytics-") + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A file that cannot be opened gives an empty list, the same as an empty file, so callers compare
// contents or sizes.
std::vector<std::string> Lines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

TEST(Analytics, TheFourEventsAsJsonLinesInParameterOrder) {
    auto dir = FreshDir("events");
    auto sink = std::make_shared<PlatformAnalyticService>(
        dir / "a.jsonl", PlatformAnalyticService::DefaultMaxBytes, [] { return std::string("T"); });
    Gameplay::Game::Services::Analytic analytic(sink);
    analytic.LogLevelStarted(7);
    // The weapon goes out both as its name and as the number passed in, and the parameters must
    // keep the order weaponType, weaponId, level, which is not alphabetical.
    analytic.LogDeath("Hot Stove", Gameplay::Game::WeaponType::Fork, 4);
    analytic.LogRefresh("Hot Stove");
    analytic.LogLevelEnded(7);
    // The sink is still alive here, so an event has to be in the file when its Log call returns,
    // not only once the service is destroyed.
    EXPECT_EQ(
        Lines(dir / "a.jsonl"),
        (std::vector<std::string>{
            R"({"event":"Level_7_Started","time":"T"})",
            R"({"event":"Death","params":{"weaponType":"Fork","weaponId":4,"level":"Hot Stove"},"time":"T"})",
            R"({"event":"Refresh","params":{"level":"Hot Stove"},"time":"T"})",
            R"({"event":"Level_7_Ended","time":"T"})"}));
    std::filesystem::remove_all(dir);
}

TEST(Analytics, WithoutAServiceNothingHappens) {
    Gameplay::Game::Services::Analytic analytic(nullptr);
    EXPECT_NO_THROW(analytic.LogDeath("x", Gameplay::Game::WeaponType::Saw, 1));
}

TEST(Analytics, TheFileIsCappedWithOneRotatedGeneration) {
    auto dir = FreshDir("rotate");
    // Three of these lines fit into 100 bytes and a fourth does not. Events 0 to 2, 3 to 5 and 6
    // to 8 each fill a file, and event 9 starts the next.
    PlatformAnalyticService sink(dir / "a.jsonl", 100, [] { return std::string("T"); });
    for (int i = 0; i < 10; ++i)
        sink.LogEvent("Event_" + std::to_string(i), std::nullopt); // 33 bytes a line
    auto current = Lines(dir / "a.jsonl"), previous = Lines(dir / "a.jsonl.1");
    EXPECT_LE(std::filesystem::file_size(dir / "a.jsonl"), 100u);
    ASSERT_FALSE(current.empty());
    EXPECT_EQ(current.back(), R"({"event":"Event_9","time":"T"})");
    // Each rotation replaces the one before it, so only events 6 to 8 are left in the .1 file.
    ASSERT_EQ(previous.size(), 3u);
    EXPECT_EQ(previous.front(), R"({"event":"Event_6","time":"T"})");
    std::filesystem::remove_all(dir);
}

TEST(Analytics, AWriteFailureIsLoggedOnceAndNeverThrows) {
    auto dir = FreshDir("fail");
    // The parent directory is never created, so every write fails.
    PlatformAnalyticService sink(dir / "missing" / "a.jsonl");
    Engine::Log::Capture log;
    for (int i = 0; i < 3; ++i)
        EXPECT_NO_THROW(sink.LogEvent("Death", std::nullopt));
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning, "analytics: cannot write"), 1);
    std::filesystem::remove_all(dir);
}

TEST(Analytics, TimestampsAreUtc) {
    std::string t = PlatformAnalyticService::UtcNow();
    ASSERT_EQ(t.size(), 24u);
    EXPECT_EQ(t[10], 'T');
    EXPECT_EQ(t.back(), 'Z');
}

// The line is written by hand; it must be what the JSON library writes, byte for byte,
// for every text (escapes, control bytes, odd UTF-8) and value kind.
TEST(Analytics, LinesAreTheJsonLibrarysLines) {
    using Varnel::Analytics::AnalyticData;
    // Builds the reference line. The ordered variant keeps insertion order where the plain json
    // type would sort the keys.
    auto library = [](const std::string& name, const std::optional<AnalyticData>& data,
                      const std::string& time) {
        nlohmann::ordered_json line;
        line["event"] = name;
        // Absent data leaves out params altogether, while present but empty data gives an empty
        // object.
        if (data) {
            nlohmann::ordered_json params = nlohmann::ordered_json::object();
            for (const auto& [key, value] : *data)
                std::visit([&params, &key](const auto& v) { params[key] = v; }, value);
            line["params"] = std::move(params);
        }
        line["time"] = time;
        // Compact output with UTF-8 left unescaped. The replace handler puts U+FFFD in place of
        // invalid bytes; the default handler would throw on them.
        return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    };
    const std::vector<std::string> texts = {"",
                                            "Level 3",
                                            "quote \" back \\ slash /",
                                            "tab\tnew\nline\rcr\bff\f",
                                            std::string("nul\0x", 5),
                                            "\x01\x1f\x7f",
                                            "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x90\x9b",
                                            "bad \xff byte",
                                            "cut \xe2\x82",
                                            "overlong \xc0\xaf",
                                            "surrogate \xed\xa0\x80",
                                            "past \xf4\x90\x80\x80"};
    for (const std::string& t : texts) {
        SCOPED_TRACE(testing::PrintToString(t));
        EXPECT_EQ(PlatformAnalyticService::Line(t, std::nullopt, "T"), library(t, std::nullopt, "T"));
        // The text is tried as key and as value. The integer is -(2^53 + 1), which a double cannot
        // hold, so a detour through floating point would show.
        AnalyticData data{{t, t}, {"n", std::int64_t{-9007199254740993}}, {"b", true}, {"f", false}};
        EXPECT_EQ(PlatformAnalyticService::Line("E", data, t), library("E", data, t));
    }
    // Covers empty data, number formatting and the 64-bit limits. With the key k given twice, the
    // library keeps one entry holding the later value, 2, and the formatter must do the same.
    const std::vector<AnalyticData> values = {
        {},
        {{"x", 0.1}, {"y", 1e21}, {"z", 3.0}},
        {{"k", std::string("a")}, {"k", std::int64_t{2}}},
        {{"min", std::int64_t{INT64_MIN}}, {"max", std::int64_t{INT64_MAX}}}};
    for (const AnalyticData& data : values)
        EXPECT_EQ(PlatformAnalyticService::Line("E", data, "T"), library("E", data, "T"));
}
