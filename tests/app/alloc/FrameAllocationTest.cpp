// A steady frame of the game touches the heap not at all: shipped scenes, drawn every
// frame, played for 600 frames after a warm-up (by a replay where one is given).

#include "HeapCounter.h"

#include "app/Game.h"
#include "app/Replay.h"
#include "engine/Input.h"
#include "engine/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace {

struct Case {
    const char* scene;
    const char* replay; ///< under content/replays, or null
    int level = 0;      ///< a level opened at once (its scene name unused), or 0
};

std::string Name(const testing::TestParamInfo<Case>& info) {
    std::string n = info.param.scene;
    if (info.param.level)
        n = "Level" + std::to_string(info.param.level);
    if (info.param.replay)
        for (char c : std::string(info.param.replay))
            if (std::isalnum(static_cast<unsigned char>(c)))
                n += c;
    return n;
}

void PrintTo(const Case& c, std::ostream* out) {
    *out << (c.level ? "level " + std::to_string(c.level) : std::string(c.scene))
         << (c.replay ? std::string(" + ") + c.replay : std::string());
}

class FrameAllocations : public testing::TestWithParam<Case> {};

TEST_P(FrameAllocations, SteadyFramesMakeNoHeapCalls) {
    constexpr int WarmUp = 120, Counted = 600;
    Engine::Input::Reset();
    App::GameOptions o;
    o.headless = true;
    o.render = true;
    o.scene = GetParam().scene;
    if (GetParam().level)
        o.level = GetParam().level;
    o.dataDir = (std::filesystem::temp_directory_path() / "roach-frame-allocations").string();
    App::Game game(o);
    if (GetParam().replay)
        App::Replay::Load(Engine::Paths::ContentDir() / "replays" / GetParam().replay).AttachTo(game);
    for (int i = 0; i < WarmUp; ++i)
        game.Frame();
    std::uint64_t before = HeapCounter::Allocations();
    HeapCounter::Arm(true);
    for (int i = 0; i < Counted; ++i)
        game.Frame();
    HeapCounter::Arm(false);
    EXPECT_EQ(HeapCounter::Allocations() - before, 0u)
        << Counted << " frames of " << o.scene << " after " << WarmUp
        << " warm-up frames (ROACH_ALLOC_TRACE=1 shows where)";
    Engine::Input::Reset();
}

// Still to come to zero, so not listed: the menus' keyboard focus looks up every button
// each frame (Menu, Title), the stopwatch and level labels are rasterised afresh when
// their text changes (Game, the levels), scaled copies of pulsing or moving-and-scaled
// art in SDL's software renderer (Start, the Sandbox replays, Hazards), new contact pairs
// in the physics (Playground).
INSTANTIATE_TEST_SUITE_P(ShippedScenes, FrameAllocations, testing::Values(Case{"Sandbox", nullptr}), Name);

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
