#pragma once

#include "core/CommandWithCallback.h"
#include "social/ISocialPlatform.h"

#include <string>
#include <vector>

namespace Varnel::Social::Commands {

/// Loads the user's achievements after signing in. Responders hear success
/// with the list, or a fault with an empty list when sign-in fails. The client
/// must outlive the command.
class LoadAchievementsCommand : public Core::Commands::CommandWithCallback<std::vector<AchievementRecord>> {
public:
    explicit LoadAchievementsCommand(ISocialPlatform& socialPlatform) : _socialPlatform(socialPlatform) {}

protected:
    void OnStart() override;

private:
    void OnAuthenticateResult(const std::string& message);
    void OnAuthenticateFault(const std::string& message);
    void OnAchievementsLoaded(const std::vector<AchievementRecord>& result);

    ISocialPlatform& _socialPlatform;
};

} // namespace Varnel::Social::Commands
