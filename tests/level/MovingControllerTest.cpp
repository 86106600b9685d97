/*
 * Steps moving objects frame by frame through a HazardKit::World and checks their easing, leg
 * times, waypoint order, rests and stops. RecordingMover overrides the two hooks of
 * MovingController, so a test can tell travel from rest by whether a progress call came in that
 * frame. The paths are set right after the component is added and before the first frame, and the
 * expected positions count on 60 frames a second. The last test instead builds platforms from
 * prefab text and reads the refusal from the captured log.
 */
#include "HazardKit.h"

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "level/MovingController.h"
#include "level/PlatformController.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace Gameplay::Game::View;
using HazardKit::World;

namespace {

// Records the announcements a moving object makes.
class RecordingMover : public MovingController {
public:
    std::vector<int> departures;
    int progressCalls = 0;
    // Starts outside the 0 to 1 range of progress, so it cannot pass for a real report.
    float lastProgress = -1;

protected:
    // Despite the parameter's name, the recorded number is the index of the waypoint the leg
    // leaves: the first leg, from waypoint 0 to 1, records 0.
    void OnChangeWaypoint(int toPoint) override { departures.push_back(toPoint); }
    void OnProgress(float progress) override {
        ++progressCalls;
        lastProgress = progress;
    }
};

RecordingMover& Mover(World& w, std::vector<Engine::Vector2> path, float speed, float wait, bool cyclic,
                      float ease = 0) {
    auto& go = w.scene.CreateGameObject("Mover");
    auto& m = go.AddComponent<RecordingMover>();
    m.localWaypoints = std::move(path);
    m.speed = speed;
    m.waitTime = wait;
    m.cyclic = cyclic;
    m.easeAmount = ease;
    return m;
}

} // namespace

TEST(MovingController, EaseFollowsTheReferenceTable) {
    World w;
    MovingController& m = Mover(w, {{0, 0}, {1, 0}}, 1, 0, false);
    struct Row {
        float easeAmount;
        float expected[5];
    };
    // The rows fit x^a / (x^a + (1-x)^a) with a = easeAmount + 1. For a = 2 and x = 0.25 that is
    // 0.0625 / (0.0625 + 0.5625) = 0.1; for a = 1 it is x itself.
    const Row rows[] = {
        {0, {0, 0.25f, 0.5f, 0.75f, 1}}, {1, {0, 0.1f, 0.5f, 0.9f, 1}}, {2, {0, 0.0357f, 0.5f, 0.9643f, 1}}};
    const float xs[] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const Row& row : rows) {
        m.easeAmount = row.easeAmount;
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(m.Ease(xs[i]), row.expected[i], 1e-4f)
                << "a = " << row.easeAmount + 1 << ", x = " << xs[i];
    }
}

TEST(MovingController, LinearLegIsHalfwayAfterOneSecondAndArrivesAfterTwo) {
    World w;
    RecordingMover& m = Mover(w, {{0, 0}, {4, 0}}, 2, 0.5f, false);
    w.Frames(60);
    EXPECT_NEAR(m.transform().Position().x, 2.0f, 0.01f);
    ASSERT_EQ(m.departures, std::vector<int>{0}) << "the first leg starts on the first frame";
    // 119 frames in all, which is 119/60 s * 2 units/s = 3.97 units, just short of the end.
    w.Frames(59);
    EXPECT_LT(m.transform().Position().x, 4.0f);
    // The half second of rest holds the mover at 4, so a frame too many does no harm.
    w.Frames(2); // two seconds, give or take the rounding of one frame
    EXPECT_NEAR(m.transform().Position().x, 4.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m.lastProgress, 1.0f) << "the last frame of a leg reports exactly 1";
}

TEST(MovingController, BackAndForthVisitsEveryWaypointAndRestsAtBothEnds) {
    World w;
    // 1-unit legs at 6 units/s: 10 frames a leg, then 30 frames of rest.
    RecordingMover& m = Mover(w, {{0, 0}, {1, 0}, {2, 0}}, 6, 0.5f, false);
    std::vector<float> arrivals;
    std::vector<int> restFrames;
    int resting = 0;
    float last = 0;
    // Six rounds of 10 travel and 30 rest frames, plus 5 spare. Arrivals fall near frames 10, 50,
    // 90, 130, 170 and 210.
    for (int frame = 0; frame < 6 * 40 + 5; ++frame) {
        int calls = m.progressCalls;
        w.Frame();
        float x = m.transform().Position().x;
        // An unchanged call count is the sign of rest; lastProgress cannot tell, because it stays
        // at 1 until the next leg reports.
        if (m.progressCalls == calls) {
            ++resting;
            EXPECT_FLOAT_EQ(x, last) << "no movement while resting";
        } else if (resting > 0) {
            // A rest is stored only once movement resumes, so one cut off by the end of the loop
            // is never measured.
            restFrames.push_back(resting);
            resting = 0;
        }
        if (m.lastProgress == 1.0f && m.progressCalls != calls)
            arrivals.push_back(std::round(x * 100) / 100);
        last = x;
    }
    ASSERT_GE(arrivals.size(), 6u);
    arrivals.resize(6);
    EXPECT_EQ(arrivals, (std::vector<float>{1, 2, 1, 0, 1, 2}));
    ASSERT_GE(restFrames.size(), 5u);
    for (int rest : restFrames)
        EXPECT_NEAR(rest, 30, 1) << "a rest of waitTime at every waypoint, the end points included";
}

TEST(MovingController, CyclicPathRunsBackToTheFirstWaypoint) {
    World w;
    RecordingMover& m = Mover(w, {{0, 0}, {1, 0}, {1, 1}}, 6, 0, true);
    std::vector<Engine::Vector2> arrivals;
    // Four legs of 10 frames need about 40; the cap only keeps a mover that never arrives from
    // hanging the test.
    for (int frame = 0; frame < 200 && arrivals.size() < 4; ++frame) {
        int calls = m.progressCalls;
        w.Frame();
        if (m.progressCalls != calls && m.lastProgress == 1.0f) {
            Engine::Vector2 p = m.transform().Position();
            // Rounding to hundredths lets the positions be compared exactly below.
            arrivals.push_back({std::round(p.x * 100) / 100, std::round(p.y * 100) / 100});
        }
    }
    EXPECT_EQ(arrivals, (std::vector<Engine::Vector2>{{1, 0}, {1, 1}, {0, 0}, {1, 0}}));
    // The third leg leaves waypoint 2 for waypoint 0, and the fourth starts the round again from
    // 0.
    EXPECT_EQ(m.departures, (std::vector<int>{0, 1, 2, 0}));
}

TEST(MovingController, DoAndUndoBothFlipAndAStopKeepsTheLeg) {
    World w;
    RecordingMover& m = Mover(w, {{0, 0}, {4, 0}}, 2, 0, false);
    // Half a second at 2 units/s is 1 unit, a quarter of the leg.
    w.Frames(30);
    float x = m.transform().Position().x;
    m.Do();
    EXPECT_FALSE(m.IsMoving());
    w.Frames(30);
    EXPECT_FLOAT_EQ(m.transform().Position().x, x) << "stopped";
    m.Do();
    EXPECT_TRUE(m.IsMoving()) << "a second Do starts it again";
    m.Undo();
    EXPECT_FALSE(m.IsMoving()) << "Undo is the same flip";
    m.Undo();
    w.Frame();
    EXPECT_GT(m.transform().Position().x, x);
    EXPECT_LT(m.PercentBetweenWaypoints(), 0.6f) << "the leg goes on from where it stopped";
}

TEST(MovingController, UnusablePathsAreRefusedWhenTheLevelLoads) {
    struct Case {
        const char* fields;
        const char* field;
        const char* says;
    };
    // Each row gives the offending fields, the field the message must quote and a phrase of the
    // reason. The third row fails only because it is cyclic: the path already ends on its first
    // waypoint, so the leg back would have no length.
    const Case cases[] = {
        {R"("localWaypoints": [[0, 0]])", "localWaypoints", "at least two"},
        {R"("localWaypoints": [[0, 0], [1, 0], [1, 0]])", "localWaypoints", "same place"},
        {R"("localWaypoints": [[0, 0], [1, 0], [0, 0]], "cyclic": true)", "localWaypoints", "last waypoint"},
        {R"("localWaypoints": [[0, 0], [1, 0]], "speed": -1)", "speed", "outside"},
        {R"("localWaypoints": [[0, 0], [1, 0]], "waitTime": -0.5)", "waitTime", "outside"},
        {R"("localWaypoints": [[0, 0], [1, 0]], "easeAmount": 2.5)", "easeAmount", "outside"},
        {R"("localWaypoints": [[0, 0], [1, 0]], "easeAmount": -0.1)", "easeAmount", "outside"},
    };
    for (const Case& c : cases) {
        World w;
        std::string text = std::string(R"({ "version": 1, "root": { "name": "Bad Lift", "children": [
            { "name": "Cabin", "components": [ { "type": "PlatformController", )") +
                           c.fields + R"( } ] },
            { "name": "Still Here" } ] } })";
        // The capture has to exist before the prefab is parsed and instantiated, or the error
        // would escape it.
        Engine::Log::Capture log;
        auto prefab = Engine::Prefab::Parse(text, "levels/Bad.json");
        Engine::GameObject& root = w.container.Instantiate(*prefab);
        ASSERT_EQ(log.Count(Engine::LogLevel::Error), 1) << c.fields;
        // back() takes the newest entry whatever its level, so the refusal must also be the last
        // thing logged.
        const std::string& message = log.Entries().back().message;
        EXPECT_NE(message.find("levels/Bad.json"), std::string::npos) << message;
        EXPECT_NE(message.find("Bad Lift/Cabin"), std::string::npos) << message;
        EXPECT_NE(message.find(std::string("'") + c.field + "'"), std::string::npos) << message;
        EXPECT_NE(message.find(c.says), std::string::npos) << message;
        EXPECT_EQ(root.transform().ChildCount(), 2) << "the rest of the level still builds";
        // Child 0 is the Cabin. Its component is still created and merely disabled, so it can be
        // looked up.
        auto* platform = root.transform().GetChild(0).gameObject().GetComponent<PlatformController>();
        ASSERT_NE(platform, nullptr);
        EXPECT_FALSE(platform->Enabled()) << "a refused object does not move";
        w.Frames(3);
        EXPECT_EQ(platform->transform().Position(), Engine::Vector2{});
    }
}
