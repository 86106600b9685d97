// What some levels are built to teach, played as a player would (taps onto pads) and told by
// the run report: a design change that loses it fails here, not only in the shipped solution.

#include "FlowRun.h"

#include <fstream>
#include <iterator>
#include <string>

namespace {

std::string PlayPlan(int level, const std::string& steps, const std::string& name) {
    App::GameOptions o = FlowTest::Options("", level, name);
    const auto dir = std::filesystem::path(o.dataDir);
    std::filesystem::create_directories(dir);
    o.plan = (dir / "plan.json").string();
    std::ofstream(o.plan) << R"({"version": 1, "steps": )" << steps << "}";
    o.report = (dir / "report.json").string();
    o.frames = 900;
    EXPECT_EQ(App::Game::Main(o), 0);
    std::ifstream in(o.report);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove_all(dir);
    return text;
}

} // namespace

TEST(LevelDesign, PadsHeldTogetherEndTheRunAsTheLevelIntends) {
    struct Case {
        const char* name;
        int level;
        const char* steps;
        const char* outcome;
    };
    const Case cases[] = {
        // The cheese's zone reaches as high as a jump: holding Jump with Right does not carry
        // the hero over it.
        {"jumping over the cheese", 3, R"([{"send": [0, "Right"]}, {"send": [1, "Jump"]}])", "win"},
        // Level 6's shelf is too low to stand under: walking alone never gets through.
        {"walking at the low shelf", 6, R"([{"send": [0, "Right"]}])", "none"},
        {"crouching under it", 6, R"([{"send": [1, "Crouch"]}, {"send": [0, "Right"]}])", "win"},
        // Let go under the shelf: the cupboard keeps the hero down until it is out, then it
        // stands up under the overhang and walks on.
        {"letting go under it", 6,
         R"([{"send": [1, "Crouch"]}, {"send": [0, "Right"]}, {"until": "x > 7"}, {"send": [1, "home"]}])",
         "win"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string report = PlayPlan(c.level, c.steps, "design");
        EXPECT_NE(report.find(std::string(R"("outcome":")") + c.outcome + "\""), std::string::npos) << report;
    }
}
