#pragma once

#include "core/CommandWithCallback.h"
#include "social/ISocialPlatform.h"

#include <string>

namespace Varnel::Social::Commands {

/// Signs the local user in. Responders hear success or fault with the client's
/// message; an already signed-in user finishes with success and no message
/// before Execute returns. The client must outlive the command.
class AuthenticateCommand : public Core::Commands::CommandWithCallback<std::string> {
public:
    explicit AuthenticateCommand(ISocialPlatform& socialPlatform) : _socialPlatform(socialPlatform) {}

protected:
    void OnStart() override;

private:
    /// Success is the signed-in flag read now, not the flag the client passed.
    void OnAuthenticateResult(bool result, const std::string& message);

    ISocialPlatform& _socialPlatform;
};

} // namespace Varnel::Social::Commands
