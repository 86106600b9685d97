// A steady frame of the game touches the heap not at all: every shipped scene and every
// level, drawn every frame, after a warm-up.
//
// Scenes (and the Sandbox's replays) are counted for 600 frames after 120 of warm-up.
// Each level is counted twice:
//   - idle: 600 frames (10 s) after 120 of warm-up with no input, while its hazards and
//     moving platforms go on (an idle hero survives them that long on every level);
//   - its solution (content/solutions/level-NN.json) played from frame 60 up to the frame
//     before the run ends (a win, mostly in under 720 frames), so the crew's walking, pads,
//     levers and jumps are counted as a player makes them.
// A frame where the run ends is not counted (the end screen is built then), nor any after.

#include "HeapCounter.h"

#include "app/Game.h"
#include "app/Replay.h"
#include "app/RunReport.h"
#include "engine/Input.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Case {
    std::string scene;  ///< a scene opened at once; empty for a level
    std::string replay; ///< a file under content/, or empty
    int level = 0;      ///< a level opened at once, or 0
    int warmUp = 120;
    int counted = 600; ///< at most; fewer when the run ends first
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    const Case& c = info.param;
    if (c.level)
        return "Level" + std::to_string(c.level) + (c.replay.empty() ? "Idle" : "Solution");
    // replays/sandbox-wall-jump.json: SandboxWallJump
    std::string n = c.scene;
    std::string stem = fs::path(c.replay).stem().string();
    bool up = true;
    for (std::size_t i = std::min(stem.size(), c.scene.size()); i < stem.size(); ++i) {
        auto ch = static_cast<unsigned char>(stem[i]);
        if (std::isalnum(ch))
            n += static_cast<char>(up ? std::toupper(ch) : ch);
        up = !std::isalnum(ch);
    }
    return n;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.level ? "level " + std::to_string(c.level) : c.scene)
         << (c.replay.empty() ? std::string() : " + " + c.replay);
}

std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// Read when the tests are listed, so a scene or level added to the content is counted too.
std::vector<Case> Scenes() {
    std::vector<Case> cases;
    const auto list = Engine::ReadJsonFile(Engine::Paths::ContentDir() / "scenes.json");
    for (const auto& name : list.at("scenes"))
        cases.push_back({name.get<std::string>(), ""});
    for (const auto& entry : fs::directory_iterator(Engine::Paths::ContentDir() / "replays"))
        if (entry.path().filename().string().starts_with("sandbox-"))
            cases.push_back({"Sandbox", fs::relative(entry.path(), Engine::Paths::ContentDir()).string()});
    return cases;
}

std::vector<Case> Levels() {
    std::vector<Case> cases;
    auto count = static_cast<int>(
        Engine::ReadJsonFile(Engine::Paths::ContentDir() / "levels.json").at("levels").size());
    for (int n = 1; n <= count; ++n) {
        cases.push_back({"", "", n, 120, 600});
        std::string solution = "solutions/level-" + Two(n) + ".json";
        if (fs::exists(Engine::Paths::ContentDir() / solution))
            cases.push_back({"", solution, n, 60, 3000});
    }
    return cases;
}

// Cases not at zero yet, so counted and shown but not failed (none left). Take a case off
// the list once it counts 0.
const std::set<std::string, std::less<>> NotYetZero = {};

class FrameAllocations : public testing::TestWithParam<Case> {};

TEST_P(FrameAllocations, SteadyFramesMakeNoHeapCalls) {
    const Case& c = GetParam();
    Engine::Input::Reset();
    App::GameOptions o;
    o.headless = true;
    o.render = true;
    if (c.level)
        o.level = c.level;
    else
        o.scene = c.scene;
    o.dataDir = (fs::temp_directory_path() / ("roach-frame-allocations-" + Name({c, 0}))).string();
    fs::remove_all(o.dataDir);
    App::Game game(o);
    App::RunReport run(game);
    if (!c.replay.empty())
        App::Replay::Load(Engine::Paths::ContentDir() / c.replay).AttachTo(game);
    for (int i = 0; i < c.warmUp; ++i)
        game.Frame();
    // A level's run ends at a win or a death (its end screen is built then); a scene plays on.
    const bool ends = c.level != 0;
    ASSERT_TRUE(!ends || run.Outcome() == "none") << "the run ended in its warm-up";

    std::uint64_t counted = 0;
    int frames = 0;
    HeapCounter::Arm(true);
    for (; frames < c.counted; ++frames) {
        std::uint64_t before = HeapCounter::Allocations();
        game.Frame();
        if (ends && run.Outcome() != "none") {
            if (HeapCounter::Tracing()) // what follows the last mark is the uncounted end frame
                std::fprintf(stderr, "[ run ended in frame %d: not counted ]\n", frames);
            break;
        }
        counted += HeapCounter::Allocations() - before;
        if (HeapCounter::Tracing() && HeapCounter::Allocations() != before)
            std::fprintf(stderr, "[ counted frame %d: the calls above ]\n", frames);
    }
    HeapCounter::Arm(false);
    const std::string name = Name({c, 0});
    RecordProperty("heap_calls", std::to_string(counted));
    if (NotYetZero.contains(name)) {
        std::printf("[ counted  ] %s: %llu heap calls in %d frames (not yet at zero)\n", name.c_str(),
                    static_cast<unsigned long long>(counted), frames);
    } else {
        EXPECT_EQ(counted, 0u) << frames << " frames after " << c.warmUp
                               << " warm-up frames (ROACH_ALLOC_TRACE=1 shows where)";
    }
    if (!c.replay.empty() && c.level) {
        EXPECT_EQ(run.Outcome(), "win") << "the solution did not win within the frames counted";
    }
    Engine::Input::Reset();
    fs::remove_all(o.dataDir);
}

INSTANTIATE_TEST_SUITE_P(ShippedScenes, FrameAllocations, testing::ValuesIn(Scenes()), Name);
INSTANTIATE_TEST_SUITE_P(ShippedLevels, FrameAllocations, testing::ValuesIn(Levels()), Name);

} // namespace

// A zero from a counter that sees nothing would prove nothing: it must count an allocation
// made while armed, and none made while not.
TEST(HeapCounter, CountsOnlyWhileArmed) {
    const auto before = HeapCounter::Allocations();
    delete new volatile int(1);
    EXPECT_EQ(HeapCounter::Allocations(), before);
    HeapCounter::Arm(true);
    delete new volatile int(2);
    HeapCounter::Arm(false);
    EXPECT_GE(HeapCounter::Allocations(), before + 1);
}
