/*
 * Tests the life of a command from Execute through finishing or termination to release and
 * destruction. Small command classes count releases and destructor calls in a shared Counters, and
 * a pretend client holds callbacks until a test answers or drops them. Ownership is the main
 * thread: a pending client callback keeps a command alive after its creator lets go. The checks
 * then show that listeners hear at most one outcome and that resources are released once, or not
 * at all when the command never ended.
 */
#include "core/CommandWithArgs.h"
#include "core/CommandWithArgsAndCallback.h"
#include "core/CommandWithCallback.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

using Varnel::Core::Responder;
using Varnel::Core::Commands::Command;
using Varnel::Core::Commands::CommandWithArgs;
using Varnel::Core::Commands::CommandWithArgsAndCallback;
using Varnel::Core::Commands::CommandWithCallback;

namespace {

/// Stands for an outside client: keeps the callbacks it was given until the test answers them.
struct PendingCalls {
    std::vector<std::function<void(bool)>> calls;
    // The calls are moved out first, so one that queues another call does not change the list
    // being walked. clear() gives the moved-from vector a known empty state, and the local list
    // drops the callbacks, with what they own, on return.
    void AnswerAll(bool ok) {
        auto now = std::move(calls);
        calls.clear();
        for (auto& call : now)
            call(ok);
    }
};

// The commands keep a reference to this, so it has to be declared before them and outlive them.
struct Counters {
    int released = 0;  ///< OnReleaseResources calls
    int destroyed = 0; ///< destructor calls
    std::vector<std::string> steps;
};

/// Args + responders; on start either finishes at once or asks the "client".
class Sample : public CommandWithArgsAndCallback<int, std::string> {
public:
    // A null client makes OnStart finish the command inside Execute.
    Sample(Counters& counters, PendingCalls* client) : _counters(counters), _client(client) {}
    ~Sample() override { ++_counters.destroyed; }

    void Finish(bool ok, const std::string& s) { FinishCommand(ok, s); }
    std::size_t ResponderCount() const { return _asyncToken.ResponderCount(); }

protected:
    void OnStart() override {
        if (!_client) {
            FinishCommand(true, "at once " + std::to_string(*Args));
            return;
        }
        // WhileRunning wraps the lambda so that the queued call keeps the command alive and does
        // nothing once the command has ended; the bare this relies on that.
        _client->calls.push_back(
            WhileRunning([this](bool ok) { FinishCommand(ok, "later " + std::to_string(*Args)); }));
    }
    // Notes the state at the moment of release, which lets a test see what disposal has cleared by
    // then.
    void OnReleaseResources() override {
        ++_counters.released;
        _counters.steps.push_back(std::string("release: args ") + (Args ? "set" : "none") + ", running " +
                                  (IsRunning() ? "yes" : "no") + ", responders " +
                                  std::to_string(ResponderCount()));
    }

private:
    Counters& _counters;
    PendingCalls* _client;
};

class PlainWithArgs : public CommandWithArgs<std::string> {
public:
    explicit PlainWithArgs(Counters& counters) : _counters(counters) {}
    void Finish() { FinishCommand(); }

protected:
    void OnStart() override {}
    void OnReleaseResources() override {
        ++_counters.released;
        _counters.steps.push_back(std::string("release: args ") + (Args ? "set" : "none"));
    }

private:
    Counters& _counters;
};

class WithCallback : public CommandWithCallback<int> {
public:
    explicit WithCallback(Counters& counters) : _counters(counters) {}
    void Finish(bool ok, int v) { FinishCommand(ok, v); }

protected:
    void OnStart() override {}
    void OnReleaseResources() override {
        _counters.steps.push_back("release: responders " + std::to_string(_asyncToken.ResponderCount()));
    }

private:
    Counters& _counters;
};

// The callbacks refer to the caller's vector, which has to outlive the responder.
Responder<> Recorder(std::vector<std::string>& heard) {
    return Responder<>([&](const std::string& s) { heard.push_back("result " + s); },
                       [&](const std::string& s) { heard.push_back("fault " + s); });
}

} // namespace

TEST(Command, DisposalOrderOfTheGenericCommands) {
    Counters c;
    auto both = Command::Create<Sample>(c, nullptr);
    // With no client this finishes within Execute, so its release is the first recorded step.
    both->AddCallback(Responder<>([](const std::string&) {})).SetArgs(3).Execute();
    auto argsOnly = Command::Create<PlainWithArgs>(c);
    argsOnly->SetArgs("a").Execute();
    argsOnly->Finish();
    auto callbackOnly = Command::Create<WithCallback>(c);
    callbackOnly->AddCallback(Responder<int>([](const int&) {})).Execute();
    callbackOnly->Finish(true, 1);
    // Args go first, the responders last: resources are released with the listeners still registered.
    EXPECT_EQ(c.steps, (std::vector<std::string>{"release: args none, running no, responders 1",
                                                 "release: args none", "release: responders 1"}));
    EXPECT_EQ(both->ResponderCount(), 0u);
    EXPECT_FALSE(both->Args.has_value());
}

TEST(Command, FinishingInsideExecuteNotifiesFirstAndIsReleasedOnce) {
    Counters c;
    std::vector<std::string> heard;
    // The only outside owner is the temporary from Create, gone at the end of this statement, so
    // the command must already be destroyed on the next line.
    Command::Create<Sample>(c, nullptr)->AddCallback(Recorder(heard)).SetArgs(7).Execute();
    EXPECT_EQ(heard, std::vector<std::string>{"result at once 7"});
    EXPECT_EQ(c.released, 1);
    EXPECT_EQ(c.destroyed, 1);
}

TEST(Command, FinishingLaterFromTheClientKeepsItAliveUntilThenAndReleasesItOnce) {
    Counters c;
    PendingCalls client;
    std::vector<std::string> heard;
    Command::Create<Sample>(c, &client)->AddCallback(Recorder(heard)).SetArgs(4).Execute();
    EXPECT_EQ(c.destroyed, 0) << "the pending client callback owns the command";
    // Answering fires the fault, and dropping the answered callback then frees the last reference.
    client.AnswerAll(false);
    EXPECT_EQ(heard, std::vector<std::string>{"fault later 4"});
    EXPECT_EQ(c.released, 1);
    EXPECT_EQ(c.destroyed, 1);
}

TEST(Command, ASecondFinishReachesNobody) {
    Counters c;
    std::vector<std::string> heard;
    auto command = Command::Create<Sample>(c, nullptr);
    command->AddCallback(Recorder(heard)).SetArgs(1).Execute();
    // The run has ended and disposal has cleared the responders, so neither call has anyone to
    // tell or anything to release.
    command->Finish(true, "again");
    command->Finish(false, "again");
    EXPECT_EQ(heard, std::vector<std::string>{"result at once 1"});
    EXPECT_EQ(c.released, 1);
}

TEST(Command, TerminateOnlyStopsARunningCommandAndSilencesItsClientCallbacks) {
    Counters c;
    PendingCalls client;
    std::vector<std::string> heard;

    auto never = Command::Create<Sample>(c, &client);
    // This command was not executed, so there is nothing to release.
    never->Terminate();
    EXPECT_EQ(c.released, 0);

    auto waiting = Command::Create<Sample>(c, &client);
    waiting->AddCallback(Recorder(heard)).SetArgs(2).Execute();
    waiting->Terminate();
    EXPECT_EQ(c.released, 1);
    waiting->Terminate();
    EXPECT_EQ(c.released, 1);
    waiting.reset();
    // The queued client callback still holds a reference.
    EXPECT_EQ(c.destroyed, 0);
    client.AnswerAll(true); // arrives after the end: nobody hears, nothing is touched twice
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(c.released, 1);
    // Only waiting is gone: never still has its owner in this scope.
    EXPECT_EQ(c.destroyed, 1);
}

TEST(Command, AClientThatDropsItsCallbackReleasesTheCommandUnfinished) {
    Counters c;
    PendingCalls client;
    std::vector<std::string> heard;
    Command::Create<Sample>(c, &client)->AddCallback(Recorder(heard)).SetArgs(5).Execute();
    // Dropping the last reference runs the destructor alone; release belongs to finishing or
    // terminating and is not made up for here.
    client.calls.clear();
    EXPECT_EQ(c.destroyed, 1);
    EXPECT_EQ(c.released, 0);
    EXPECT_TRUE(heard.empty());
}

TEST(Command, TerminatedFromItsOwnResultCallback) {
    // The disposal clears the token mid-firing, and the responder holding the
    // last reference goes with it: the firing finishes on its own copy.
    Counters c;
    PendingCalls client;
    std::vector<std::string> heard;
    auto command = Command::Create<Sample>(c, &client);
    std::weak_ptr<Sample> weak = command;
    // The captured command makes a cycle, from command to token to responder and back, which lasts
    // until disposal clears the token.
    command->AddCallback(Responder<>([weak, command](const std::string&) {
        if (auto self = weak.lock())
            self->Terminate();
    }));
    command->AddCallback(Recorder(heard)).SetArgs(9).Execute();
    command.reset();
    client.AnswerAll(true);
    // The second responder hears the result although the first one has already terminated the
    // command.
    EXPECT_EQ(heard, std::vector<std::string>{"result later 9"});
    EXPECT_EQ(c.released, 1);
    EXPECT_EQ(c.destroyed, 1);
}

TEST(Command, ExecuteRefusesACommandThatIsNotShared) {
    Counters c;
    // An object on the stack has no shared owner, so nothing could keep it alive until a later
    // answer.
    Sample onStack(c, nullptr);
    onStack.SetArgs(1);
    EXPECT_THROW(onStack.Execute(), std::logic_error);
    EXPECT_FALSE(onStack.IsRunning());
}
