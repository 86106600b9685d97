/*
 * Queues game-services requests and works them off in Tick in passes: apply the whole batch to the
 * profile in memory, save it, then tell the unlock listeners and the request callbacks. Sign-ins,
 * loads and reports share one queue, so their order decides what each of them sees. The profile is
 * two maps read from the file at construction; a dirty flag links the functions that change them
 * to Save, which clears it only after a successful write. The destructor applies and saves what is
 * still queued. The screens bypass the queue and show the maps as they stand.
 */
#include "social/LocalGameServices.h"

#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/AtomicFile.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <sstream>

namespace Varnel::Social {
namespace {

// Save writes this number and Load accepts no other, so raising it alone makes Load move existing
// profiles aside and start empty.
constexpr int FileVersion = 1;
constexpr double Complete = 100;

// Carries the reason for rejecting a profile from the checks to the handler in Load. It does not
// derive from std::exception, so a handler for that type would not catch it.
struct Unreadable {
    std::string what;
};

// Returns a reference into `root`, which must outlive its use. The loops in Load iterate over the
// result directly, so returning a copy would leave them reading a destroyed temporary.
const nlohmann::json& Object(const nlohmann::json& root, const char* key) {
    auto it = root.find(key);
    if (it == root.end())
        throw Unreadable{std::string(key) + ": missing"};
    if (!it->is_object())
        throw Unreadable{std::string(key) + ": expected an object"};
    return *it;
}

} // namespace

// One queued call of any kind; `kind` tells which of the fields below are in use. The header only
// declares this type, so the constructor, the destructor and whatever else handles the vectors of
// requests must stay below this definition.
struct LocalGameServices::Request {
    enum class Kind { SignIn, Load, Progress, Score } kind = Kind::SignIn;
    const std::string* knownId = nullptr; ///< in the settings, which outlive every request
    std::string otherId{};                ///< an id the settings do not name
    double progress = 0;
    std::int64_t score = 0;
    SignInCallback onSignIn{};
    std::function<void(const std::vector<AchievementRecord>&)> onLoad{};
    ReportCallback onReport{};
    // What Tick found, for the answer after the save.
    bool ok = false;
    std::vector<AchievementRecord> loaded{};

    const std::string& Id() const { return knownId ? *knownId : otherId; }
};

namespace {
/// Room for the requests of one frame (a win reports a handful); more still work.
constexpr std::size_t KeptRequests = 16;
} // namespace

// The message is built from the member `_settings`, not from the parameter, which has been moved
// from by then. This relies on `_settings` being declared before the message strings. An
// achievement can complete only once, so one slot per achievement is enough for `_unlocked`.
LocalGameServices::LocalGameServices(LocalGameServicesSettings settings, std::filesystem::path file)
    : _settings(std::move(settings)), _file(std::move(file)),
      _signedInMessage("Signed in to game services as " + _settings.PlayerName),
      _signInOffMessage("Game services sign-in is turned off") {
    _pending.reserve(KeptRequests);
    _batch.reserve(KeptRequests);
    _unlocked.reserve(_settings.Achievements.size());
    Load();
}

// The pointer stays valid because `_settings` is not changed after construction. An id found here
// needs no string copy in the request; an unknown one is copied by QueueReport, so that the
// warning in the apply step can still name it.
const std::string* LocalGameServices::KnownId(std::string_view id) const {
    for (const std::string& a : _settings.Achievements)
        if (a == id)
            return &a;
    for (const auto& [board, order] : _settings.Leaderboards)
        if (board == id)
            return &board;
    return nullptr;
}

LocalGameServices::~LocalGameServices() {
    // The game is going away: nobody is left to hear the answers, but what the
    // player earned in the last frame must still reach the file.
    for (const Request& r : _pending) {
        // Sign-ins are honoured here too, in queue order: a report queued behind a first sign-in
        // would otherwise be refused and lost.
        if (r.kind == Request::Kind::SignIn && !_settings.DeclineSignIn)
            _signedIn = true;
        if (r.kind == Request::Kind::Progress)
            ApplyProgress(r.Id(), r.progress);
        if (r.kind == Request::Kind::Score)
            ApplyScore(r.Id(), r.score);
    }
    Save();
}

// ---------------------------------------------------------------------------
// [SECTION] Requests: queued now, answered by the next Tick
// ---------------------------------------------------------------------------

void LocalGameServices::Authenticate(SignInCallback callback) {
    Request& r = _pending.emplace_back();
    r.kind = Request::Kind::SignIn;
    r.onSignIn = std::move(callback);
}

void LocalGameServices::LoadAchievements(
    std::function<void(const std::vector<AchievementRecord>&)> callback) {
    Request& r = _pending.emplace_back();
    r.kind = Request::Kind::Load;
    r.onLoad = std::move(callback);
}

// `kind` is an int because Request::Kind is not yet defined where the header declares this method.
// The returned reference is good only until the next request is queued, since growing `_pending`
// may move its elements; both callers fill in their value at once.
LocalGameServices::Request& LocalGameServices::QueueReport(int kind, std::string_view id,
                                                           ReportCallback callback) {
    Request& r = _pending.emplace_back();
    r.kind = static_cast<Request::Kind>(kind);
    r.knownId = KnownId(id);
    if (!r.knownId)
        r.otherId = id;
    r.onReport = std::move(callback);
    return r;
}

void LocalGameServices::ReportProgress(std::string_view achievementId, double progress,
                                       ReportCallback callback) {
    QueueReport(static_cast<int>(Request::Kind::Progress), achievementId, std::move(callback)).progress =
        progress;
}

void LocalGameServices::ReportScore(std::int64_t score, std::string_view leaderboardId,
                                    ReportCallback callback) {
    QueueReport(static_cast<int>(Request::Kind::Score), leaderboardId, std::move(callback)).score = score;
}

void LocalGameServices::Tick() {
    if (_pending.empty())
        return;
    // Requests made by the callbacks below wait for the next frame, as they would on a
    // remote service. The two lists trade places, each keeping its storage.
    _batch.swap(_pending);
    // The batch is normally empty after a Tick; clearing what the swap brought over makes sure
    // that no old request is queued again.
    _pending.clear();

    bool wrote = false;
    // Applies everything before any callback runs. With a sign-in, a report and a load queued in
    // one frame, the sign-in takes effect first, the report is accepted, and the load already
    // includes it.
    for (Request& r : _batch) {
        switch (r.kind) {
        case Request::Kind::SignIn:
            r.ok = !_settings.DeclineSignIn;
            if (r.ok)
                _signedIn = true;
            break;
        case Request::Kind::Load:
            // A snapshot taken at this place in the queue: reports queued after the load do not
            // show in it.
            r.loaded = Achievements();
            break;
        case Request::Kind::Progress:
        case Request::Kind::Score:
            r.ok = r.kind == Request::Kind::Progress ? ApplyProgress(r.Id(), r.progress)
                                                     : ApplyScore(r.Id(), r.score);
            // An accepted report counts even if it changed nothing. Save then returns at once for
            // an unchanged profile, or tries again if an earlier write failed.
            wrote = wrote || r.ok;
            break;
        }
    }
    // One write covers the whole batch, so its result is shared by every accepted report in it.
    bool saved = !wrote || Save();
    if (!_unlocked.empty()) {
        // The ids are moved out for the calls and the vector is handed back afterwards, which
        // keeps the storage reserved in the constructor.
        auto unlocked = std::move(_unlocked);
        _unlocked.clear();
        auto listeners = _unlockListeners; // a listener may unsubscribe while it is called
        for (const std::string& id : unlocked)
            for (auto& [handle, listener] : listeners) {
                // Caught for each call, so a listener that throws costs neither the other
                // listeners nor the request callbacks below their turn.
                try {
                    listener(id);
                } catch (const std::exception& e) {
                    Engine::Log::Exception(e);
                }
            }
        _unlocked = std::move(unlocked);
        _unlocked.clear();
    }
    for (Request& r : _batch) {
        // One listener's fault must not cost the others their answers.
        try {
            switch (r.kind) {
            case Request::Kind::SignIn:
                if (r.onSignIn)
                    r.onSignIn(r.ok, r.ok ? _signedInMessage : _signInOffMessage);
                break;
            case Request::Kind::Load:
                if (r.onLoad)
                    r.onLoad(r.loaded);
                break;
            case Request::Kind::Progress:
            case Request::Kind::Score:
                // Success means both accepted and saved: a valid report still answers false when
                // the write failed, although the profile in memory keeps it.
                if (r.onReport)
                    r.onReport(r.ok && saved);
                break;
            }
        } catch (const std::exception& e) {
            Engine::Log::Exception(e);
        }
    }
    _batch.clear();
}

bool LocalGameServices::ApplyProgress(const std::string& achievementId, double progress) {
    if (!_signedIn) {
        Engine::Log::Warning("Game services: progress of '" + achievementId + "' refused: not signed in");
        return false;
    }
    // Checked before the map is touched, because the `[]` below would add an entry for an unknown
    // id and Save would write it.
    if (std::find(_settings.Achievements.begin(), _settings.Achievements.end(), achievementId) ==
        _settings.Achievements.end()) {
        Engine::Log::Warning("Game services: unknown achievement id '" + achievementId + "'");
        return false;
    }
    // Positive infinity would be capped to 100 below and unlock the achievement; a NaN would be
    // accepted without any effect.
    if (!std::isfinite(progress)) {
        Engine::Log::Warning("Game services: progress of '" + achievementId + "' is not a number");
        return false;
    }
    double& kept = _percent[achievementId];
    // Keeps the larger value, capped at 100. With 40 kept, a report of 25 leaves 40, and a report
    // of 250 gives 100 and counts as an unlock.
    double next = std::min(std::max(kept, progress), Complete);
    // True only on the step from below 100 to 100, so repeated unlock reports are not announced
    // again, nor are achievements loaded as complete.
    if (kept < Complete && next >= Complete)
        _unlocked.push_back(achievementId);
    // An unchanged value leaves the profile clean, so repeating a report does not rewrite the
    // file.
    if (next != kept) {
        kept = next;
        _dirty = true;
    }
    return true;
}

bool LocalGameServices::ApplyScore(const std::string& leaderboardId, std::int64_t score) {
    if (!_signedIn) {
        Engine::Log::Warning("Game services: score for '" + leaderboardId + "' refused: not signed in");
        return false;
    }
    auto board = std::find_if(_settings.Leaderboards.begin(), _settings.Leaderboards.end(),
                              [&](const auto& b) { return b.first == leaderboardId; });
    if (board == _settings.Leaderboards.end()) {
        Engine::Log::Warning("Game services: unknown leaderboard id '" + leaderboardId + "'");
        return false;
    }
    // Scores are kept per player name, so bests stored under another name stay in the map and are
    // written back by Save.
    auto& bests = _bestByPlayer[leaderboardId];
    auto it = bests.find(_settings.PlayerName);
    // A first score is taken whatever its value. With LowerIsBetter and a best of 5000, 4800
    // replaces it, while 5000 or 5200 changes nothing; the report still counts as accepted.
    bool better = it == bests.end() ||
                  (board->second == ScoreOrder::HigherIsBetter ? score > it->second : score < it->second);
    if (better) {
        bests[_settings.PlayerName] = score;
        _dirty = true;
    }
    return true;
}

// ---------------------------------------------------------------------------
// [SECTION] Screens
// ---------------------------------------------------------------------------

void LocalGameServices::ShowAchievementsUI() {
    Show(GameServicesScreen::Kind::Achievements);
}
void LocalGameServices::ShowLeaderboardUI() {
    Show(GameServicesScreen::Kind::Leaderboards);
}

int LocalGameServices::AddScreenListener(ScreenListener listener) {
    // Both listener lists draw handles from the same counter, so a handle belongs to one list only
    // and removing it from the other does nothing. Numbering starts at 1, so 0 is not handed out.
    _screenListeners.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

void LocalGameServices::RemoveScreenListener(int handle) {
    std::erase_if(_screenListeners, [handle](const auto& l) { return l.first == handle; });
}

int LocalGameServices::AddUnlockListener(UnlockListener listener) {
    _unlockListeners.emplace_back(_nextListener, std::move(listener));
    return _nextListener++;
}

void LocalGameServices::RemoveUnlockListener(int handle) {
    std::erase_if(_unlockListeners, [handle](const auto& l) { return l.first == handle; });
}

void LocalGameServices::Show(GameServicesScreen::Kind kind) {
    // Built from the profile as it is now, so reports still waiting for Tick are not on the
    // screen. Both lists are filled whichever kind is asked for.
    GameServicesScreen screen{
        .Shows = kind, .PlayerName = _settings.PlayerName, .Achievements = Achievements()};
    for (const auto& [id, order] : _settings.Leaderboards)
        screen.Leaderboards.push_back({id, BestScore(id)});

    if (!_screenListeners.empty()) {
        auto listeners = _screenListeners; // a listener may unsubscribe while it is called
        for (auto& [handle, listener] : listeners)
            listener(screen);
        return;
    }
    std::ostringstream text;
    if (kind == GameServicesScreen::Kind::Achievements) {
        auto done = std::count_if(screen.Achievements.begin(), screen.Achievements.end(),
                                  [](const AchievementRecord& a) { return a.Completed; });
        text << "Achievements of " << screen.PlayerName << ": " << done << " of "
             << screen.Achievements.size() << " unlocked";
        for (const AchievementRecord& a : screen.Achievements)
            text << "\n  " << a.Id << " " << a.PercentCompleted << "%";
    } else {
        text << "Leaderboards of " << screen.PlayerName << ":";
        for (const LeaderboardStanding& l : screen.Leaderboards) {
            text << "\n  " << l.Id << " ";
            if (l.Best) {
                text << *l.Best;
            } else {
                text << "no score yet";
            }
        }
    }
    Engine::Log::Info(text.str());
}

// ---------------------------------------------------------------------------
// [SECTION] Queries
// ---------------------------------------------------------------------------

std::vector<AchievementRecord> LocalGameServices::Achievements() const {
    std::vector<AchievementRecord> list;
    list.reserve(_settings.Achievements.size());
    for (const std::string& id : _settings.Achievements) {
        // Uses find because an achievement without progress has no entry; it is listed with 0
        // percent.
        auto it = _percent.find(id);
        double percent = it == _percent.end() ? 0 : it->second;
        list.push_back({.Id = id, .Completed = percent >= Complete, .PercentCompleted = percent});
    }
    return list;
}

std::optional<std::int64_t> LocalGameServices::BestScore(const std::string& leaderboardId) const {
    auto board = _bestByPlayer.find(leaderboardId);
    if (board == _bestByPlayer.end())
        return std::nullopt;
    auto it = board->second.find(_settings.PlayerName);
    if (it == board->second.end())
        return std::nullopt;
    return it->second;
}

// ---------------------------------------------------------------------------
// [SECTION] The profile file
// ---------------------------------------------------------------------------

void LocalGameServices::Load() {
    std::error_code ec;
    if (!std::filesystem::exists(_file, ec))
        return;
    try {
        // The profile nests only three objects deep (root, leaderboards, board), well within the
        // depth limit of 8; the size limit is 1,048,576 bytes.
        nlohmann::json root = Engine::ReadJsonFile(_file, {.maxBytes = 1u << 20, .maxDepth = 8});
        if (!root.is_object())
            throw Unreadable{"expected an object"};
        auto version = root.find("version");
        if (version == root.end() || !version->is_number_integer())
            throw Unreadable{"version: missing"};
        if (*version != FileVersion)
            throw Unreadable{"version " + version->dump() + " is not one this game reads"};
        // Read into local maps first, so an error halfway through leaves the members empty instead
        // of half filled.
        std::map<std::string, double> percent;
        for (const auto& [id, value] : Object(root, "achievements").items()) {
            if (!value.is_number() || !std::isfinite(value.get<double>())) {
                throw Unreadable{"achievements." + id + ": expected a number"};
            }
            percent[id] = value.get<double>();
        }
        std::map<std::string, std::map<std::string, std::int64_t>> bests;
        for (const auto& [id, board] : Object(root, "leaderboards").items()) {
            if (!board.is_object())
                throw Unreadable{"leaderboards." + id + ": expected an object"};
            for (const auto& [player, score] : board.items()) {
                // Non-negative integers are parsed as unsigned and may exceed the signed range:
                // 9223372036854775808 is one too large and would turn negative in the conversion,
                // so it is rejected. Fractions such as 12.5 are rejected too.
                bool fits =
                    score.is_number_integer() &&
                    (score.is_number_unsigned() ? score.get<std::uint64_t>() <=
                                                      std::uint64_t(std::numeric_limits<std::int64_t>::max())
                                                : true);
                if (!fits)
                    throw Unreadable{"leaderboards." + id + "." + player + ": expected a whole number"};
                bests[id][player] = score.get<std::int64_t>();
            }
        }
        _percent = std::move(percent);
        _bestByPlayer = std::move(bests);
        return;
    } catch (const Unreadable& e) {
        Engine::Log::Warning(_file.string() + ": " + e.what);
    } catch (const Engine::ContentError& e) {
        Engine::Log::Warning(e.what());
    }
    // Reached only after one of the handlers above. The bad file has to leave its place, because
    // the next save would write over it.
    std::string moveError;
    std::filesystem::path aside = Engine::MoveAside(_file, moveError);
    if (aside.empty()) {
        // From now on Save refuses any changed profile, so reports still count in memory, but once
        // something has changed their callbacks hear false.
        _canSave = false;
        Engine::Log::Error("Game services: could not move the unreadable " + _file.string() + " aside (" +
                           moveError + "); progress will not be saved this run, so that file is kept");
    } else {
        Engine::Log::Warning("Game services: the unreadable profile was kept as " + aside.string() +
                             "; starting from an empty profile");
    }
}

bool LocalGameServices::Save() {
    // Comes before the `_canSave` check, so a report that changes nothing in a still clean profile
    // succeeds even when saving is off.
    if (!_dirty)
        return true;
    if (!_canSave)
        return false;
    // Both sections are created even when they stay empty, because Load rejects a file that lacks
    // either of them.
    nlohmann::json root = {{"version", FileVersion},
                           {"achievements", nlohmann::json::object()},
                           {"leaderboards", nlohmann::json::object()}};
    for (const auto& [id, percent] : _percent)
        root["achievements"][id] = percent;
    for (const auto& [id, board] : _bestByPlayer) {
        for (const auto& [player, score] : board)
            root["leaderboards"][id][player] = score;
    }
    std::string error = Engine::WriteFileAtomically(_file, root.dump(2) + "\n").error;
    if (!error.empty()) {
        Engine::Log::Error("Game services: progress not saved: " + error);
        return false;
    }
    // Cleared only here: after a failed write the flag stays set, and the next accepted report or
    // the destructor tries again with the full profile.
    _dirty = false;
    return true;
}

} // namespace Varnel::Social
