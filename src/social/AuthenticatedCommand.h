#pragma once

#include "core/Command.h"
#include "social/ISocialPlatform.h"

#include <string>

namespace Varnel::Social::Commands {

/// A command that signs the user in first and then does its one thing in
/// OnAuthenticateResult (or gives up in OnAuthenticateFault). The client must
/// outlive the command.
class AuthenticatedCommand : public Core::Commands::Command {
public:
    explicit AuthenticatedCommand(ISocialPlatform& socialPlatform) : SocialPlatform(socialPlatform) {}

protected:
    void OnStart() override;
    virtual void OnAuthenticateFault(const std::string& message) = 0;
    virtual void OnAuthenticateResult(const std::string& message) = 0;

    ISocialPlatform& SocialPlatform;
};

} // namespace Varnel::Social::Commands
