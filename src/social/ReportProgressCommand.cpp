/*
 * Reports achievement progress in two callback steps, sign-in and then the report itself. Missing
 * arguments, a failed sign-in and either answer to the report all end in FinishCommand.
 */
#include "social/ReportProgressCommand.h"

#include "engine/Log.h"
#include "social/internal/SignInFirst.h"

namespace Varnel::Social::Commands {

void ReportProgressCommand::OnStart() {
    if (!Args) {
        Engine::Log::Error("ReportProgressCommand executed without arguments: call SetArgs first");
        // No sign-in has been started at this point, so no handler would come later to finish the
        // command.
        FinishCommand();
        return;
    }
    Internal::SignInFirst(_socialPlatform,
                          WhileRunning([this](const std::string& message) { OnAuthenticateResult(message); }),
                          WhileRunning([this](const std::string& message) { OnAuthenticateFault(message); }));
}

void ReportProgressCommand::OnAuthenticateResult(const std::string& /*message*/) {
    _socialPlatform.ReportProgress(Args->AchievementId, Args->Score,
                                   WhileRunning([this](bool result) { OnLeaderboardUpdated(result); }));
}

void ReportProgressCommand::OnAuthenticateFault(const std::string& /*message*/) {
    FinishCommand();
}

void ReportProgressCommand::OnLeaderboardUpdated(bool /*result*/) {
    FinishCommand();
}

} // namespace Varnel::Social::Commands
