#pragma once

#include "core/CommandWithArgs.h"
#include "social/ISocialPlatform.h"

#include <cstdint>
#include <string>

namespace Varnel::Social::Commands {

struct PostScoreArgs {
    Core::RecycledString LeaderboardId{}; ///< game-services leaderboard id
    std::int64_t Score = 0;
};

/// Posts Args.Score to the leaderboard Args.LeaderboardId once the user is
/// signed in. Nothing is heard back: a declined sign-in or a refused report
/// ends the command all the same. The client must outlive the command.
class PostScoreCommand : public Core::Commands::CommandWithArgs<PostScoreArgs> {
public:
    explicit PostScoreCommand(ISocialPlatform& socialPlatform) : _socialPlatform(socialPlatform) {}

protected:
    void OnStart() override;

private:
    void OnAuthenticateResult(const std::string& message);
    void OnAuthenticateFault(const std::string& message);
    void OnLeaderboardUpdated(bool result);

    ISocialPlatform& _socialPlatform;
};

} // namespace Varnel::Social::Commands
