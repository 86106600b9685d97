/*
 * Signs the user in through SignInFirst, and only the success handler asks the client for the
 * list; either path ends in one FinishCommand call.
 */
#include "social/LoadAchievementsCommand.h"

#include "social/internal/SignInFirst.h"

namespace Varnel::Social::Commands {

void LoadAchievementsCommand::OnStart() {
    Internal::SignInFirst(_socialPlatform,
                          WhileRunning([this](const std::string& message) { OnAuthenticateResult(message); }),
                          WhileRunning([this](const std::string& message) { OnAuthenticateFault(message); }));
}

void LoadAchievementsCommand::OnAuthenticateResult(const std::string& /*message*/) {
    _socialPlatform.LoadAchievements(
        WhileRunning([this](const std::vector<AchievementRecord>& result) { OnAchievementsLoaded(result); }));
}

void LoadAchievementsCommand::OnAuthenticateFault(const std::string& /*message*/) {
    FinishCommand(false, {});
}

// Reports success even for an empty list, so the flag alone tells that case from a failed sign-in.
void LoadAchievementsCommand::OnAchievementsLoaded(const std::vector<AchievementRecord>& result) {
    FinishCommand(true, result);
}

} // namespace Varnel::Social::Commands
