/*
 * Acts on the sign-in outcome, then finishes the command directly, without waiting for a callback
 * from the leaderboards screen.
 */
#include "social/ShowLeaderboardCommand.h"

#include "engine/Log.h"

namespace Varnel::Social::Commands {

void ShowLeaderboardCommand::OnAuthenticateFault(const std::string& message) {
    Engine::Log::Info(message);
    FinishCommand();
}

void ShowLeaderboardCommand::OnAuthenticateResult(const std::string& /*message*/) {
    SocialPlatform.ShowLeaderboardUI();
    FinishCommand();
}

} // namespace Varnel::Social::Commands
