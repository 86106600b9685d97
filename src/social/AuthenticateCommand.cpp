#include "social/AuthenticateCommand.h"

namespace Varnel::Social::Commands {

void AuthenticateCommand::OnStart() {
    if (_socialPlatform.IsAuthenticated()) {
        FinishCommand(true, std::string());
        return;
    }
    _socialPlatform.Authenticate(WhileRunning(
        [this](bool result, const std::string& message) { OnAuthenticateResult(result, message); }));
}

void AuthenticateCommand::OnAuthenticateResult(bool /*result*/, const std::string& message) {
    // A client may answer "success" while the user is still signed out (the
    // user backed out of a prompt); the flag is the truth.
    FinishCommand(_socialPlatform.IsAuthenticated(), message);
}

} // namespace Varnel::Social::Commands
