#pragma once

#include "core/CommandWithArgs.h"
#include "social/ISocialPlatform.h"

#include <cstdint>
#include <string>

namespace Varnel::Social::Commands {

struct ReportProgressArgs {
    Core::RecycledString AchievementId{}; ///< game-services achievement id
    double Score = 0; ///< progress in percent: 100 unlocks, larger values are passed on as they are
};

/// Reports Args.Score as progress of the achievement Args.AchievementId once the user is
/// signed in. Nothing is heard back: a declined sign-in or a refused report
/// ends the command all the same. The client must outlive the command.
class ReportProgressCommand : public Core::Commands::CommandWithArgs<ReportProgressArgs> {
public:
    explicit ReportProgressCommand(ISocialPlatform& socialPlatform) : _socialPlatform(socialPlatform) {}

protected:
    void OnStart() override;

private:
    void OnAuthenticateResult(const std::string& message);
    void OnAuthenticateFault(const std::string& message);
    void OnLeaderboardUpdated(bool result);

    ISocialPlatform& _socialPlatform;
};

} // namespace Varnel::Social::Commands
