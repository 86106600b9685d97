#pragma once

#include "di/Roles.h"
#include "social/ISocialPlatform.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Varnel::Social {

/// Which end of a leaderboard is the best score.
enum class ScoreOrder { HigherIsBetter, LowerIsBetter };

struct LocalGameServicesSettings {
    std::string PlayerName = "Player";
    /// The player opted out (and tests): every sign-in is declined.
    bool DeclineSignIn = false;
    /// Every achievement the game defines, in the order the screen lists them.
    std::vector<std::string> Achievements{};
    std::vector<std::pair<std::string, ScoreOrder>> Leaderboards{};
};

struct LeaderboardStanding {
    std::string Id{};
    std::optional<std::int64_t> Best{}; ///< the local player's best, none before a first score
};

/// What the achievements or leaderboards screen shows, handed to the UI.
struct GameServicesScreen {
    enum class Kind { Achievements, Leaderboards };
    Kind Shows = Kind::Achievements;
    std::string PlayerName{};
    std::vector<AchievementRecord> Achievements{};
    std::vector<LeaderboardStanding> Leaderboards{};
};

/// The game-services client this build ships: a local profile kept in one JSON
/// file. Like a remote service it answers on a later frame: requests queue up
/// and Tick() (once per frame, from the container) applies them in order,
/// saves once if anything changed, then calls back.
///
/// Progress only grows and is kept in percent (complete at 100 or more); each
/// leaderboard keeps the player's best score in the direction its settings say.
/// Writes need a signed-in user. An unreadable file is moved aside (kept) and
/// the profile starts empty. Requests for the ids of the settings, and their answers,
/// use storage kept from construction: only a report that changes the profile (and so
/// writes the file) reaches the heap. Main thread only.
class LocalGameServices final : public ISocialPlatform, public Di::ITickable {
public:
    using ScreenListener = std::function<void(const GameServicesScreen&)>;
    /// Told the achievement's id the moment it becomes complete (once: later reports of a
    /// complete achievement stay quiet), after the frame's reports are saved.
    using UnlockListener = std::function<void(const std::string& achievementId)>;

    LocalGameServices(LocalGameServicesSettings settings, std::filesystem::path file);
    /// Applies and saves the reports still queued; their callbacks are dropped.
    ~LocalGameServices() override;
    LocalGameServices(const LocalGameServices&) = delete;
    LocalGameServices& operator=(const LocalGameServices&) = delete;

    bool IsAuthenticated() const override { return _signedIn; }
    void Authenticate(SignInCallback callback) override;
    void LoadAchievements(std::function<void(const std::vector<AchievementRecord>&)> callback) override;
    void ReportProgress(std::string_view achievementId, double progress, ReportCallback callback) override;
    void ReportScore(std::int64_t score, std::string_view leaderboardId, ReportCallback callback) override;
    /// Raise the screen event at once; with no listener the screen goes to the log.
    void ShowAchievementsUI() override;
    void ShowLeaderboardUI() override;

    void Tick() override;

    /// The UI's overlay subscribes here; returns a handle for RemoveScreenListener.
    int AddScreenListener(ScreenListener listener);
    void RemoveScreenListener(int handle);
    /// The on-screen unlock banner subscribes here; returns a handle for RemoveUnlockListener.
    int AddUnlockListener(UnlockListener listener);
    void RemoveUnlockListener(int handle);

    std::vector<AchievementRecord> Achievements() const;
    std::optional<std::int64_t> BestScore(const std::string& leaderboardId) const;
    const std::filesystem::path& File() const { return _file; }

private:
    struct Request;

    void Load();
    /// Writes the profile if it changed; false (and logged) when the write failed.
    bool Save();
    bool ApplyProgress(const std::string& achievementId, double progress);
    bool ApplyScore(const std::string& leaderboardId, std::int64_t score);
    void Show(GameServicesScreen::Kind kind);

    LocalGameServicesSettings _settings;
    std::filesystem::path _file;
    bool _signedIn = false;
    bool _dirty = false;
    bool _canSave = true;                   ///< false when an unreadable file could not be moved aside
    std::map<std::string, double> _percent; ///< by achievement id
    std::map<std::string, std::map<std::string, std::int64_t>> _bestByPlayer; ///< by leaderboard id
    /// The settings' copy of `id`, or nothing for an id the settings do not name.
    const std::string* KnownId(std::string_view id) const;
    /// A progress or score report waiting for the next tick (`kind` is a Request::Kind).
    Request& QueueReport(int kind, std::string_view id, ReportCallback callback);

    std::vector<Request> _pending;
    std::vector<Request> _batch; ///< the requests Tick answers, kept for their storage
    std::string _signedInMessage;
    std::string _signInOffMessage;
    std::vector<std::pair<int, ScreenListener>> _screenListeners;
    std::vector<std::pair<int, UnlockListener>> _unlockListeners;
    std::vector<std::string> _unlocked; ///< completed by this Tick's reports, in order
    int _nextListener = 1;
};

} // namespace Varnel::Social
