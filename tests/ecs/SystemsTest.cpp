/*
 * Runs lists of systems whose members write each call into a shared log, then compares the log
 * with the expected order. A list sorts its members by the interfaces they implement, and a
 * feature is a list that can itself be a member. The debug list also records a duration for each
 * execution, and measures time just while a static profiling switch is on.
 */
#include "ecs/DebugSystems.h"
#include "ecs/Feature.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Log = std::vector<std::string>;

// Implements two interfaces, so a single Add must enter it for both steps. The log is held by
// reference and has to outlive the system.
class InitAndExecute : public Ecs::IInitializeSystem, public Ecs::IExecuteSystem {
public:
    InitAndExecute(Log& log, std::string name) : _log(log), _name(std::move(name)) {}
    void Initialize() override { _log.push_back("init " + _name); }
    void Execute() override {
        // Logged before the throw, so a failing member still leaves its entry.
        _log.push_back("exec " + _name);
        if (fail)
            throw std::runtime_error(_name);
    }
    bool fail = false;

private:
    Log& _log;
    std::string _name;
};

class CleanupAndTearDown : public Ecs::ICleanupSystem, public Ecs::ITearDownSystem {
public:
    explicit CleanupAndTearDown(Log& log) : _log(log) {}
    void Cleanup() override { _log.push_back("cleanup"); }
    void TearDown() override { _log.push_back("teardown"); }

private:
    Log& _log;
};

} // namespace

TEST(Systems, SortsMembersByKindAndKeepsOrder) {
    Log log;
    Ecs::Systems systems;
    auto feature = std::make_shared<Ecs::Feature>("Nested");
    feature->Add(std::make_shared<InitAndExecute>(log, "inner"));
    systems.Add(std::make_shared<InitAndExecute>(log, "a"))
        .Add(std::make_shared<CleanupAndTearDown>(log))
        .Add(feature)
        .Add(std::make_shared<InitAndExecute>(log, "b"));
    // Counts cover direct members: the feature counts once, whatever it holds.
    EXPECT_EQ(systems.initializeSystemsCount(), 3); // a, the feature, b
    EXPECT_EQ(systems.executeSystemsCount(), 3);
    // The feature is counted here although nothing inside it cleans up, which is why the log below
    // still has a single "cleanup".
    EXPECT_EQ(systems.cleanupSystemsCount(), 2); // the clean-up system and the feature
    EXPECT_EQ(systems.tearDownSystemsCount(), 2);

    systems.Initialize();
    systems.Execute();
    systems.Cleanup();
    systems.TearDown();
    EXPECT_EQ(log, (Log{"init a", "init inner", "init b", "exec a", "exec inner", "exec b", "cleanup",
                        "teardown"}));
}

TEST(Systems, ThrowingMemberEndsTheStep) {
    Log log;
    Ecs::DebugSystems systems("Update");
    auto first = std::make_shared<InitAndExecute>(log, "a");
    first->fail = true;
    systems.Add(first).Add(std::make_shared<InitAndExecute>(log, "b"));
    EXPECT_THROW(systems.Execute(), std::runtime_error);
    // The exception passes through the list unchanged and "b" is not reached.
    EXPECT_EQ(log, (Log{"exec a"}));
    EXPECT_EQ(systems.name(), "Update");
    first->fail = false;
    systems.Execute();
    // The execution that threw has its entry as well, so the number of durations matches the
    // number of Execute calls.
    EXPECT_EQ(systems.executeDurations().size(), 2u);
}

TEST(Systems, DebugListsTimeTheirMembersOnlyWhileProfiling) {
    Log log;
    Ecs::DebugSystems systems("Update");
    systems.Add(std::make_shared<InitAndExecute>(log, "a"));
    systems.Execute();
    EXPECT_EQ(systems.executeDurations(), std::vector<double>{0.0}) << "no clock read by default";
    EXPECT_EQ(log, (Log{"exec a"}));

    // The switch is static and so shared by all debug lists; it is turned off again at once to
    // keep later tests on the default.
    Ecs::DebugSystems::SetProfiling(true);
    systems.Execute();
    Ecs::DebugSystems::SetProfiling(false);
    std::ostringstream report;
    Ecs::DebugSystems::ReportSlowest(report, 5);
    EXPECT_NE(report.str().find("InitAndExecute"), std::string::npos) << report.str();
    EXPECT_EQ(log.size(), 2u);
}
