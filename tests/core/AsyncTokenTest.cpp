/*
 * Pins down how an async token treats its responders when a command finishes. The tests end a
 * command through Finish, where success leads to the result callbacks and failure to the fault
 * callbacks, and then look at what was heard, logged or left registered. Exceptions fare
 * differently on the two paths: those from results are logged and the firing goes on, those from
 * faults pass out to the caller.
 */
#include "core/CommandWithCallback.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Engine::Log;
using Engine::LogLevel;
using Varnel::Core::Responder;
using Varnel::Core::Commands::Command;
using Varnel::Core::Commands::CommandWithCallback;

namespace {

// The token fires only from inside a callback command; this one finishes when told.
class Finishable : public CommandWithCallback<std::string> {
public:
    void Finish(bool success, const std::string& response) { FinishCommand(success, response); }
    Varnel::Core::AsyncToken<std::string>& Token() { return _asyncToken; }

protected:
    // Doing nothing here leaves the command running after Execute, until a test calls Finish.
    void OnStart() override {}
};

std::shared_ptr<Finishable> Running() {
    auto command = Command::Create<Finishable>();
    command->Execute();
    return command;
}

// Lasts for a scope, so a test that returns early or throws still turns quiet off. The destructor
// sets false instead of bringing back an earlier state, so a nested use would end the outer quiet
// early.
struct Quiet {
    Quiet() { Log::SetQuiet(true); }
    ~Quiet() { Log::SetQuiet(false); }
};

} // namespace

TEST(AsyncToken, FiringWithoutRespondersIsHarmless) {
    Log::Capture log;
    auto ok = Running();
    ok->Finish(true, "x");
    auto bad = Running();
    bad->Finish(false, "x");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_FALSE(ok->IsRunning());
    EXPECT_FALSE(bad->IsRunning());
}

TEST(AsyncToken, ResultExceptionsAreLoggedAndTheNextResponderStillHears) {
    Quiet quiet;
    Log::Capture log;
    std::vector<std::string> heard;
    auto command = Command::Create<Finishable>();
    command
        ->AddCallback(
            Responder<>([](const std::string&) { throw std::runtime_error("first listener broke"); }))
        .AddCallback(Responder<>(nullptr)) // a missing result counts as an exception
        .AddCallback(Responder<>([&](const std::string& s) { heard.push_back(s); }));
    command->Execute();
    command->Finish(true, "done");
    EXPECT_EQ(heard, std::vector<std::string>{"done"});
    // One is for the thrown error and one for the null result.
    EXPECT_EQ(log.Count(LogLevel::Exception), 2);
    EXPECT_TRUE(log.Contains(LogLevel::Exception, "first listener broke"));
}

TEST(AsyncToken, FaultSkipsResultOnlyRespondersAndFiresInOrderOfAddition) {
    std::vector<std::string> heard;
    Responder<> twice([&](const std::string&) { heard.push_back("result"); },
                      [&](const std::string& s) { heard.push_back("fault " + s); });
    auto command = Command::Create<Finishable>();
    // With no fault callback, this responder is passed over when the command fails.
    command->AddCallback(Responder<>([&](const std::string&) { heard.push_back("result only"); }))
        .AddCallback(twice)
        .AddCallback(twice);
    command->Execute();
    command->Finish(false, "declined");
    // The same responder was added twice, and each addition fires.
    EXPECT_EQ(heard, (std::vector<std::string>{"fault declined", "fault declined"}));
}

TEST(AsyncToken, RemoveTakesTheFirstOccurrenceByIdentity) {
    std::vector<int> heard;
    Responder<> a([&](const std::string&) { heard.push_back(1); });
    Responder<> lookalike([&](const std::string&) { heard.push_back(1); });
    auto command = Command::Create<Finishable>();
    auto& token = command->Token();
    token.AddResponder(a);
    token.AddResponder(a);
    token.RemoveResponder(lookalike); // made alike, but another responder
    EXPECT_EQ(token.ResponderCount(), 2u);
    token.RemoveResponder(Responder<>(a)); // a copy is the same responder
    EXPECT_EQ(token.ResponderCount(), 1u);
    command->Execute();
    command->Finish(true, "");
    // Two additions less one removal leave a single call.
    EXPECT_EQ(heard, std::vector<int>{1});
}

TEST(AsyncToken, ChangesFromInsideACallbackAreRefusedWithAWarning) {
    Quiet quiet;
    Log::Capture log;
    auto command = Command::Create<Finishable>();
    auto& token = command->Token();
    int lateCalls = 0;
    Responder<> late([&](const std::string&) { ++lateCalls; });
    Responder<> first([&](const std::string&) {
        token.AddResponder(late);
        token.RemoveResponder(late);
    });
    token.AddResponder(first);
    token.AddResponder(late);
    std::size_t countSeenInside = 0;
    token.AddResponder(Responder<>([&](const std::string&) { countSeenInside = token.ResponderCount(); }));
    command->Execute();
    command->Finish(true, "");
    // The three are first, late and this counter; the refused addition did not make it four.
    EXPECT_EQ(countSeenInside, 3u);
    // One call shows that the removal was refused too, since late stands after first in the firing
    // order.
    EXPECT_EQ(lateCalls, 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Add responder on fire response"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Remove responder on fire response"), 1);
}

TEST(AsyncToken, AFaultExceptionEscapesBeforeDisposalAndLeavesTheTokenUsable) {
    Log::Capture log;
    auto command = Command::Create<Finishable>();
    command->AddCallback(
        Responder<>(nullptr, [](const std::string&) { throw std::runtime_error("fault broke"); }));
    command->Execute();
    EXPECT_THROW(command->Finish(false, "x"), std::runtime_error);
    // The exception left Finish before the command was disposed of, so it still runs and keeps its
    // responder.
    EXPECT_TRUE(command->IsRunning());
    EXPECT_EQ(command->Token().ResponderCount(), 1u);
    // Unlocked again: an exception on the way out must not leave the token refusing changes for ever.
    command->Token().AddResponder(Responder<>([](const std::string&) {}));
    EXPECT_EQ(command->Token().ResponderCount(), 2u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
}
