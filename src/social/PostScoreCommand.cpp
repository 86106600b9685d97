/*
 * Signs the user in, sends the score and ends the command on each path. OnStart gives SignInFirst
 * two handlers: success leads to ReportScore, whose answer reaches OnLeaderboardUpdated, and
 * failure finishes at once.
 */
#include "social/PostScoreCommand.h"

#include "engine/Log.h"
#include "social/internal/SignInFirst.h"

namespace Varnel::Social::Commands {

void PostScoreCommand::OnStart() {
    if (!Args) {
        Engine::Log::Error("PostScoreCommand executed without arguments: call SetArgs first");
        FinishCommand();
        return;
    }
    Internal::SignInFirst(_socialPlatform,
                          WhileRunning([this](const std::string& message) { OnAuthenticateResult(message); }),
                          WhileRunning([this](const std::string& message) { OnAuthenticateFault(message); }));
}

// Args needs no test here, because OnStart begins the sign-in only when it is set.
void PostScoreCommand::OnAuthenticateResult(const std::string& /*message*/) {
    _socialPlatform.ReportScore(Args->Score, Args->LeaderboardId,
                                WhileRunning([this](bool result) { OnLeaderboardUpdated(result); }));
}

void PostScoreCommand::OnAuthenticateFault(const std::string& /*message*/) {
    FinishCommand();
}

void PostScoreCommand::OnLeaderboardUpdated(bool /*result*/) {
    FinishCommand();
}

} // namespace Varnel::Social::Commands
