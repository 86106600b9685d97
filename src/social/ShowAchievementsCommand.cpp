/*
 * Opens the achievements screen after a successful sign-in or logs the message of a failed one,
 * finishing the command either way.
 */
#include "social/ShowAchievementsCommand.h"

#include "engine/Log.h"

namespace Varnel::Social::Commands {

void ShowAchievementsCommand::OnAuthenticateFault(const std::string& message) {
    Engine::Log::Info(message);
    FinishCommand();
}

void ShowAchievementsCommand::OnAuthenticateResult(const std::string& /*message*/) {
    SocialPlatform.ShowAchievementsUI();
    FinishCommand();
}

} // namespace Varnel::Social::Commands
