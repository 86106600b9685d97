/*
 * Covers replay files from loading through playback to recording. The tests write JSON into the
 * temp directory, load it with App::Replay::Load, attach the result to a headless Sandbox game and
 * step that game. Frames count from 1 and an event for frame N acts during the Nth Frame() call,
 * so a test that needs a baseline steps N-1 frames first. A file that cannot be used has to fail
 * in Load, with Engine::ContentError.
 */
#include "app/Game.h"
#include "app/Replay.h"
#include "app/SceneManager.h"
#include "engine/JsonFile.h"
#include "engine/Scene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <algorithm>
#include <fstream>

namespace {

// The temporary stream closes at the end of its statement, so the text is on disk before the path
// is returned. The same name overwrites the earlier file.
std::filesystem::path Write(const std::string& name, const std::string& text) {
    auto path = std::filesystem::temp_directory_path() / ("roach-replay-" + name + ".json");
    std::ofstream(path) << text;
    return path;
}

App::GameOptions HeadlessSandbox() {
    App::GameOptions o;
    o.headless = true;
    o.scene = "Sandbox";
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-replay-data").string();
    return o;
}

} // namespace

TEST(Replay, BadFilesAreRefusedNamingTheEventAndField) {
    struct Case {
        const char* text;
        const char* message;
    };
    // Each message is a fragment searched for in the exception text. Events are indexed from 0 but
    // frames from 1: the fourth file fails on frame 0, and the fifth names events[1] because its
    // first event is valid.
    const Case cases[] = {
        {R"({"events": []})", "\"version\": 1"},
        {R"({"version": 1})", "missing \"events\""},
        {R"({"version": 1, "events": [{"key": "Space"}]})", "events[0]: \"frame\""},
        {R"({"version": 1, "events": [{"frame": 0, "key": "Space"}]})", "events[0]: \"frame\""},
        {R"({"version": 1, "events": [{"frame": 3, "key": "Space"}, {"frame": 4, "key": "Hyper"}]})",
         "events[1]: unknown key \"Hyper\""},
        {R"({"version": 1, "events": [{"frame": 3, "pointer": [1]}]})", "\"pointer\" must be [x, y]"},
        {R"({"version": 1, "events": [{"frame": 3}]})", "needs a \"key\" or a \"pointer\""},
        {R"({"version": 1, "events": [{"frame": 3, "key": "S", "down": "yes"}]})", "\"down\" must be"},
        // Types and sizes that once escaped as the JSON library's own errors or overflowed.
        {R"({"version": [1], "events": []})", "\"version\": 1"},
        {R"({"version": 6.6e112, "events": []})", "\"version\": 1"},
        {R"({"version": 1, "events": {"frame": 1}})", "missing \"events\""},
        {R"({"version": 1, "events": [{"frame": 18446744073709551615, "key": "S"}]})",
         "events[0]: \"frame\""},
        {R"({"version": 1, "events": [{"frame": 3, "pointer": [1e300, -1e300]}]})",
         "\"pointer\" must be [x, y]"},
    };
    int i = 0;
    for (const Case& c : cases) {
        // A number per case gives each its own file, so the path expected in the message belongs
        // to this case alone.
        auto path = Write("bad" + std::to_string(i++), c.text);
        try {
            // Only ContentError is caught below; an exception of the JSON library's own would
            // escape and fail the test.
            App::Replay::Load(path);
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const Engine::ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(path.string()), std::string::npos) << e.what();
        }
    }
}

TEST(Replay, AFileOfGarbageIsRefusedWithoutEchoingItsBytes) {
    // 0xff and 0xfe never occur in valid UTF-8; the rest is a terminal escape sequence and a bell,
    // which would act on a console if the message repeated them.
    auto path = Write("garbage", std::string("\xff\xfe\x1b[2J\x07", 7));
    try {
        App::Replay::Load(path);
        ADD_FAILURE() << "accepted garbage";
    } catch (const Engine::ContentError& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("not valid JSON"), std::string::npos) << message;
        // Holds whether char is signed or not: a byte from 0x80 up is either negative and fails
        // the first comparison, or too large for the second. Line breaks are refused as well.
        EXPECT_TRUE(std::all_of(message.begin(), message.end(), [](char c) { return c >= 0x20 && c < 0x7f; }))
            << message;
    }
}

TEST(Replay, DrivesTheSandboxHeroFromTheFile) {
    auto path = Write("run", R"({"version": 1, "events": [
        {"frame": 40, "key": "Right"}, {"frame": 100, "key": "Right", "down": false}]})");
    App::GameOptions o = HeadlessSandbox();
    // The three loops below add up to this: 39 + 61 + 30.
    o.frames = 130;
    App::Game game(o);
    App::Replay::Load(path).AttachTo(game);
    Engine::GameObject* hero = game.Scenes().CurrentScene()->Find("Hero");
    ASSERT_NE(hero, nullptr);
    for (int i = 0; i < 39; ++i)
        game.Frame();
    float before = hero->transform().Position().x;
    // Runs frames 40 to 100. Right is down from 40 and released at 100, so it is held for 60
    // frames, one second.
    for (int i = 0; i < 61; ++i)
        game.Frame();
    float moved = hero->transform().Position().x - before;
    EXPECT_GT(moved, 3.0f) << "a second of Right runs the hero about five units";
    // At about five units a second, a hero still running would cover some 2.5 units in these 30
    // frames; the limit of 1.5 leaves room only for slowing down.
    for (int i = 0; i < 30; ++i)
        game.Frame();
    EXPECT_LT(hero->transform().Position().x - before - moved, 1.5f) << "releasing Right stops it";
}

TEST(Replay, ARecordingPlaysBackTheSameEdges) {
    // What the recorder notes is what Input saw; fed back, the same edges arrive at the same frames.
    auto source = Write("source", R"({"version": 1, "events": [
        {"frame": 3, "key": "Right"}, {"frame": 9, "key": "Right", "down": false},
        {"frame": 5, "pointer": [640.4, 100], "down": true}, {"frame": 5, "pointer": [640.4, 100], "down": false},
        {"frame": 7, "pointer": [10, 20], "down": true}, {"frame": 8, "pointer": [12, 20], "down": false}]})");
    App::GameOptions o;
    o.headless = true;
    // Leaves a few frames after the last event, at frame 9.
    o.frames = 12;
    o.scene = "Sandbox";
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-replay-data").string();
    auto recorded = std::filesystem::temp_directory_path() / "roach-replay-recorded.json";
    {
        App::Game game(o);
        App::Replay::Load(source).AttachTo(game);
        App::Replay recording;
        // Attached before Run() so that the first event, at frame 3, is noted too.
        recording.RecordFrom(game);
        game.Run();
        recording.Save(recorded, 7, 3);
    }
    App::Replay back = App::Replay::Load(recorded);
    const auto& e = back.Events();
    // The source lists frame 9 ahead of the taps, but the recording comes out in frame order: 3,
    // 5, 6, 7, 8, 9.
    ASSERT_EQ(e.size(), 6u);
    EXPECT_EQ(e[0].frame, 3);
    EXPECT_EQ(e[0].key, Engine::Key::Right);
    EXPECT_TRUE(e[0].down);
    EXPECT_EQ(e[1].frame, 5);
    EXPECT_TRUE(e[1].isPointer && e[1].down);
    EXPECT_EQ(e[1].pointer.x, 640.0f) << "taps are kept in whole logical pixels";
    EXPECT_EQ(e[2].frame, 6) << "a tap inside one frame is held for that whole frame";
    EXPECT_TRUE(e[2].isPointer && !e[2].down);
    EXPECT_EQ(e[4].frame, 8);
    EXPECT_EQ(e[4].pointer.x, 12.0f);
    EXPECT_EQ(e[5].frame, 9);
    EXPECT_FALSE(e[5].down);
    nlohmann::json doc = Engine::ReadJsonFile(recorded, {});
    EXPECT_EQ(doc["seed"], 7);
    EXPECT_EQ(doc["level"], 3);
}

// A press and its release in the same frame are one press: the tapped Space jumps.
TEST(Replay, APressAndReleaseInOneFrameStillCount) {
    auto path = Write("taps", R"({"version": 1, "events": [
        {"frame": 30, "key": "Space"}, {"frame": 30, "key": "Space", "down": false}]})");
    App::Game game(HeadlessSandbox());
    App::Replay::Load(path).AttachTo(game);
    Engine::GameObject* hero = game.Scenes().CurrentScene()->Find("Hero");
    ASSERT_NE(hero, nullptr);
    // Stops one frame short of the tap, so the ground height is taken before the jump and the next
    // loop begins with frame 30.
    for (int i = 0; i < 29; ++i)
        game.Frame();
    float ground = hero->transform().Position().y;
    float top = ground;
    // Keeps the highest point rather than the last one, since the hero may be falling again by
    // frame 59.
    for (int i = 0; i < 30; ++i) {
        game.Frame();
        top = std::max(top, hero->transform().Position().y);
    }
    EXPECT_GT(top - ground, 0.5f) << "the tapped Space jumps";
}
