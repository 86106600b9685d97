#pragma once

#include "core/Command.h"
#include "core/Responder.h"
#include "social/AuthenticateCommand.h"

#include <string>
#include <utility>

namespace Varnel::Social::Commands::Internal {

/// The first step of every game-services command: run a sign-in of its own and
/// hand the outcome to the two handlers (wrapped by the caller's WhileRunning,
/// so they own the caller until sign-in answers).
template <class OnResult, class OnFault>
void SignInFirst(ISocialPlatform& socialPlatform, OnResult onResult, OnFault onFault) {
    auto authenticate = Core::Commands::Command::Create<AuthenticateCommand>(socialPlatform);
    authenticate->AddCallback(Core::Responder<>(std::move(onResult), std::move(onFault)));
    authenticate->Execute();
}

} // namespace Varnel::Social::Commands::Internal
