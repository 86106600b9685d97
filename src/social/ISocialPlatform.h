#pragma once

#include "core/InplaceFunction.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Varnel::Social {

/// One achievement as the game-services client reports it.
struct AchievementRecord {
    std::string Id{};
    bool Completed = false;
    double PercentCompleted = 0; ///< 0 to 100
};

/// The platform's game-services client: the seven operations the commands use,
/// so another client (a phone's game services) can be put behind them.
///
/// Callbacks may arrive later (on a later frame) or before the call returns;
/// the client drops each callback after calling it once. Main thread only.
class ISocialPlatform {
public:
    /// Held in place: a command hands one out for each sign-in and report.
    using SignInCallback = Core::InplaceFunction<void(bool success, const std::string& message)>;
    using ReportCallback = Core::InplaceFunction<void(bool success)>;

    virtual ~ISocialPlatform() = default;

    /// Whether the local user is signed in now.
    virtual bool IsAuthenticated() const = 0;
    /// Signs the local user in; `callback(success, message)` answers.
    virtual void Authenticate(SignInCallback callback) = 0;
    /// Every achievement the game defines, with the user's progress.
    virtual void LoadAchievements(std::function<void(const std::vector<AchievementRecord>&)> callback) = 0;
    /// Progress in percent (100 unlocks; larger values are passed on as they are).
    virtual void ReportProgress(std::string_view achievementId, double progress, ReportCallback callback) = 0;
    virtual void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCallback callback) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void ShowLeaderboardUI() = 0;
};

} // namespace Varnel::Social
