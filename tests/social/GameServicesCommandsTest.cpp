/*
 * Runs the sign-in, show, report and load commands against a fake client that records calls as
 * text and holds its sign-in callbacks until a test answers them. The usual path is to start a
 * command, check the calls so far, answer, then check what the responders heard. The fake's
 * signedIn flag picks the route: when set, a command does its work inside Execute; when clear, it
 * asks for a sign-in first and waits. Lifetime is checked through weak references, since a waiting
 * command is kept alive only by the request it is waiting on.
 */
#include "FakeSocialPlatform.h"

#include "core/Responder.h"
#include "engine/Log.h"
#include "social/AuthenticateCommand.h"
#include "social/LoadAchievementsCommand.h"
#include "social/PostScoreCommand.h"
#include "social/ReportProgressCommand.h"
#include "social/ShowAchievementsCommand.h"
#include "social/ShowLeaderboardCommand.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using Engine::Log;
using Engine::LogLevel;
using Varnel::Core::Responder;
using Varnel::Core::Commands::Command;
using Varnel::Social::AchievementRecord;
using namespace Varnel::Social::Commands;

namespace {

using Strings = std::vector<std::string>;

// The lambdas write into the caller's vector, so it must outlive the command. The quotes around
// the message keep an empty one visible, as in "result ''".
Responder<> Recorder(Strings& heard) {
    return Responder<>([&](const std::string& m) { heard.push_back("result '" + m + "'"); },
                       [&](const std::string& m) { heard.push_back("fault '" + m + "'"); });
}

/// Runs a command and hands back a weak reference: it expires once the command is released.
template <class T, class Setup> std::weak_ptr<T> Start(FakeSocialPlatform& client, Setup setup) {
    // Setup has to run before Execute: with a signed-in client the command can finish inside
    // Execute, too late for callbacks or arguments.
    auto command = Command::Create<T>(client);
    setup(*command);
    command->Execute();
    // The only strong reference held here ends with this return. If the caller's weak reference is
    // still alive, a pending request owns the command.
    return command;
}

// Taking the base type lets one function serve as the setup of every command type.
void NoSetup(Command&) {}

} // namespace

TEST(AuthenticateCommand, SignedInAlreadyFinishesInsideExecuteWithoutAskingTheClient) {
    FakeSocialPlatform client;
    client.signedIn = true;
    Strings heard;
    auto command =
        Start<AuthenticateCommand>(client, [&](AuthenticateCommand& c) { c.AddCallback(Recorder(heard)); });
    EXPECT_EQ(heard, Strings{"result ''"});
    EXPECT_TRUE(client.calls.empty());
    EXPECT_TRUE(command.expired());
}

// Each row sets the client's real flag and the value passed to the callback separately. In the
// second row the callback says true while the flag stays false, and the responder must hear a
// fault.
TEST(AuthenticateCommand, TheSignedInFlagDecidesNotTheFlagTheClientPasses) {
    struct Case {
        bool flagAfter;
        bool claimed;
        std::string expected;
    } cases[] = {
        {true, true, "result 'welcome'"},
        {false, true, "fault 'welcome'"}, // the client says yes, the user is still signed out
        {true, false, "result 'welcome'"},
        {false, false, "fault 'welcome'"},
    };
    for (const Case& c : cases) {
        FakeSocialPlatform client;
        Strings heard;
        auto command = Start<AuthenticateCommand>(
            client, [&](AuthenticateCommand& a) { a.AddCallback(Recorder(heard)); });
        // These three checks must come before the answer: one request sent, nothing heard yet,
        // command still alive.
        EXPECT_EQ(client.calls, Strings{"sign in"});
        EXPECT_TRUE(heard.empty()) << "answered before the client called back";
        EXPECT_FALSE(command.expired()) << "the pending sign-in owns the command";
        client.AnswerSignIns(c.flagAfter, c.claimed, "welcome");
        EXPECT_EQ(heard, Strings{c.expected}) << c.flagAfter << c.claimed;
        EXPECT_TRUE(command.expired());
    }
}

TEST(ShowCommands, SignedInOpensTheScreenBeforeExecuteReturns) {
    FakeSocialPlatform client;
    client.signedIn = true;
    Start<ShowAchievementsCommand>(client, NoSetup);
    Start<ShowLeaderboardCommand>(client, NoSetup);
    EXPECT_EQ(client.calls, (Strings{"show achievements", "show leaderboards"}));
}

TEST(ShowCommands, SignInFirstThenTheScreenOrTheMessageInTheLog) {
    Log::Capture log;
    FakeSocialPlatform client;
    auto achievements = Start<ShowAchievementsCommand>(client, NoSetup);
    auto leaderboards = Start<ShowLeaderboardCommand>(client, NoSetup);
    EXPECT_EQ(client.calls, (Strings{"sign in", "sign in"}));
    // One refusal answers both waiting commands. Each logs the message itself, hence the count of
    // 2, and the call list stays at two because no screen opens.
    client.AnswerSignIns(false, false, "player said no");
    EXPECT_EQ(client.calls.size(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Info, "player said no"), 2);
    EXPECT_TRUE(achievements.expired());
    EXPECT_TRUE(leaderboards.expired());

    // The refusal left the client signed out, so a new command has to ask again. Only after that
    // request is granted does the screen open.
    Start<ShowLeaderboardCommand>(client, NoSetup);
    client.AnswerSignIns(true, true, "");
    EXPECT_EQ(client.calls.back(), "show leaderboards");
}

TEST(ReportCommands, SendTheirArgsAfterSignInAndAreReleasedWhenTheClientAnswers) {
    FakeSocialPlatform client;
    // Holding back the report answers makes the stage after sending visible: the calls are
    // recorded while the commands are still alive.
    client.answerReportsAtOnce = false;
    // The score 9000000000 is above 4294967295, the largest unsigned 32-bit value, so it arrives
    // intact only if every step carries 64 bits.
    auto post = Start<PostScoreCommand>(
        client, [](PostScoreCommand& c) { c.SetArgs({.LeaderboardId = "lb", .Score = 9000000000}); });
    // The progress of 250 is expected to reach the client unchanged: the command does not cap it
    // at 100.
    auto progress = Start<ReportProgressCommand>(
        client, [](ReportProgressCommand& c) { c.SetArgs({.AchievementId = "ach", .Score = 250}); });
    client.AnswerSignIns(true, true, "");
    EXPECT_EQ(client.calls, (Strings{"sign in", "sign in", "score lb 9000000000", "progress ach 250"}));
    EXPECT_FALSE(post.expired());
    client.AnswerReports(false); // a refused report ends the command like an accepted one
    EXPECT_TRUE(post.expired());
    EXPECT_TRUE(progress.expired());
}

TEST(ReportCommands, DeclinedSignInSendsNothingAndReleasesThem) {
    FakeSocialPlatform client;
    auto post = Start<PostScoreCommand>(
        client, [](PostScoreCommand& c) { c.SetArgs({.LeaderboardId = "lb", .Score = 1}); });
    auto progress = Start<ReportProgressCommand>(
        client, [](ReportProgressCommand& c) { c.SetArgs({.AchievementId = "a", .Score = 1}); });
    // Refusal ends both commands without a report, so no report answer is needed to release them.
    client.AnswerSignIns(false, false, "no");
    EXPECT_EQ(client.calls, (Strings{"sign in", "sign in"}));
    EXPECT_TRUE(post.expired());
    EXPECT_TRUE(progress.expired());
}

TEST(ReportCommands, WithoutArgsTheyLogAnErrorInsteadOfSending) {
    Log::Capture log;
    // The errors are expected, so printing is turned off; the capture still counts them. The
    // setting is static and has to be switched back for later tests.
    Log::SetQuiet(true);
    FakeSocialPlatform client;
    client.signedIn = true;
    Start<PostScoreCommand>(client, NoSetup);
    Start<ReportProgressCommand>(client, NoSetup);
    Log::SetQuiet(false);
    EXPECT_TRUE(client.calls.empty());
    EXPECT_EQ(log.Count(LogLevel::Error, "executed without arguments"), 2);
}

TEST(LoadAchievementsCommand, DeliversTheListOrAFaultWithNone) {
    using List = std::vector<AchievementRecord>;
    Strings heard;
    // The fault handler takes a list too, so a failed load can be told from an empty result only
    // by which handler runs.
    Responder<List> both([&](const List& l) { heard.push_back("result " + std::to_string(l.size())); },
                         [&](const List& l) { heard.push_back("fault " + std::to_string(l.size())); });
    Responder<List> resultOnly([&](const List&) { heard.push_back("result only"); });

    FakeSocialPlatform client;
    Start<LoadAchievementsCommand>(
        client, [&](LoadAchievementsCommand& c) { c.AddCallback(both).AddCallback(resultOnly); });
    client.AnswerSignIns(true, true, "");
    EXPECT_EQ(client.calls, (Strings{"sign in", "load"}));
    // Both records are delivered, complete or not, so the size is 2. The responders are heard in
    // the order they were added.
    client.AnswerLoads({{.Id = "a", .Completed = true}, {.Id = "b"}});
    EXPECT_EQ(heard, (Strings{"result 2", "result only"}));

    heard.clear();
    // The earlier answer left the client signed in. Without this reset the second command would
    // skip the sign-in and there would be nothing to decline.
    client.signedIn = false;
    auto declined = Start<LoadAchievementsCommand>(
        client, [&](LoadAchievementsCommand& c) { c.AddCallback(both).AddCallback(resultOnly); });
    client.AnswerSignIns(false, false, "");
    EXPECT_EQ(heard, Strings{"fault 0"}) << "the result-only responder hears nothing";
    EXPECT_TRUE(declined.expired());
}

TEST(LoadAchievementsCommand, TerminatedWhileSigningInNeverAsksForTheList) {
    FakeSocialPlatform client;
    Strings heard;
    // Built by hand because Terminate has to be called on a live command between Execute and the
    // answer.
    auto command = Command::Create<LoadAchievementsCommand>(client);
    command->AddCallback(
        Responder<std::vector<AchievementRecord>>([&](const auto&) { heard.push_back("result"); }));
    command->Execute();
    command->Terminate();
    std::weak_ptr<LoadAchievementsCommand> weak = command;
    // Dropping the test's own reference leaves the pending sign-in as the only possible owner, so
    // the last check shows that answering it frees the command.
    command.reset();
    client.AnswerSignIns(true, true, "");
    EXPECT_EQ(client.calls, Strings{"sign in"});
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(weak.expired());
}
