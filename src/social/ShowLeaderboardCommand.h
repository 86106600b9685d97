#pragma once

#include "social/AuthenticatedCommand.h"

namespace Varnel::Social::Commands {

/// Opens the service's leaderboards screen once the user is signed in; a declined
/// sign-in is logged as information.
class ShowLeaderboardCommand : public AuthenticatedCommand {
public:
    using AuthenticatedCommand::AuthenticatedCommand;

protected:
    void OnAuthenticateFault(const std::string& message) override;
    void OnAuthenticateResult(const std::string& message) override;
};

} // namespace Varnel::Social::Commands
