/*
 * Leaves the sign-in to SignInFirst and routes its outcome to the subclass's two hooks, through
 * callbacks wrapped in WhileRunning because they capture this.
 */
#include "social/AuthenticatedCommand.h"

#include "social/internal/SignInFirst.h"

namespace Varnel::Social::Commands {

void AuthenticatedCommand::OnStart() {
    Internal::SignInFirst(SocialPlatform,
                          WhileRunning([this](const std::string& message) { OnAuthenticateResult(message); }),
                          WhileRunning([this](const std::string& message) { OnAuthenticateFault(message); }));
}

} // namespace Varnel::Social::Commands
