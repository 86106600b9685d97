/*
 * Checks how command-line words become game options, without starting a game. A helper hands the
 * arguments to the parser with a callback in the game's place, which notes that play was reached
 * and copies the options. Good flags must arrive field by field; bad ones must end with code 2
 * before the callback runs.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Parsed {
    int code;
    bool played;
    App::GameOptions options;
};

Parsed Parse(std::vector<std::string> args) {
    // The program name goes in first, as in a real argv. The pointers below lead into these
    // strings, so args must not change after the loop.
    args.insert(args.begin(), "roach-relay");
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    Parsed p{0, false, {}};
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    p.code = App::RunCommandLine(static_cast<int>(argv.size()), argv.data(), [&](const App::GameOptions& o) {
        p.played = true;
        p.options = o;
        return 0;
    });
    // Reading the captured text ends the capture; the text is dropped, as only the code and
    // options matter here.
    testing::internal::GetCapturedStderr();
    testing::internal::GetCapturedStdout();
    return p;
}

} // namespace

TEST(CommandLine, GoodFlagsReachTheGame) {
    Parsed p =
        Parse({"--headless", "--frames", "120", "--screenshot", "s.png", "--scene", "Sandbox", "--level", "3",
               "--data-dir", "/tmp/x", "--seed", "7", "--pads", "--content-dir", "content"});
    ASSERT_EQ(p.code, 0);
    ASSERT_TRUE(p.played);
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_EQ(p.options.screenshot, "s.png");
    EXPECT_EQ(p.options.scene, "Sandbox");
    EXPECT_EQ(p.options.level, 3);
    EXPECT_EQ(p.options.dataDir, "/tmp/x");
    EXPECT_EQ(p.options.seed, 7u);
    EXPECT_TRUE(p.options.pads);
    EXPECT_EQ(p.options.contentDir, "content");
}

TEST(CommandLine, BadFlagValuesExitWithTwoAndDoNotPlay) {
    // Some cases fail only in combination: 5 has no --screenshot to apply to, and 11 lies past a
    // run of 10 frames.
    const std::vector<std::vector<std::string>> cases = {
        {"--frames", "x"},
        {"--frames", "0"},
        {"--frames", "-5"},
        {"--level", "0"},
        {"--seed", "-1"},
        {"--no-such-flag"},
        {"--content-dir", "/no/such/folder"},
        {"--screenshot-frame", "5"},
        {"--screenshot", "a.png", "--frames", "10", "--screenshot-frame", "11"},
        {"--replay", "/no/such/file.json"},
        {"--fullscreen", "--windowed"},
    };
    for (const auto& args : cases) {
        Parsed p = Parse(args);
        EXPECT_EQ(p.code, 2) << args.front();
        EXPECT_FALSE(p.played) << args.front();
    }
}

TEST(CommandLine, WindowFlagsOverrideOnlyWhenGiven) {
    // An empty optional means that no flag was given, which differs from false, the result of
    // --windowed.
    EXPECT_FALSE(Parse({}).options.fullscreen.has_value());
    EXPECT_EQ(Parse({"--fullscreen"}).options.fullscreen, true);
    EXPECT_EQ(Parse({"--windowed"}).options.fullscreen, false);
}
