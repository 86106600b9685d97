/*
 * Shows or clears the saved progress of one data directory from the command line. The entry point
 * at the end opens the store, read-only unless clearing, and takes one of two paths. Printing
 * looks up known keys through the decrypting wrapper and builds a JSON report; clearing works on
 * the raw stored keys alone, so it also removes entries that can no longer be decrypted. The
 * report object remembers which keys were looked up, and its count of other entries is right only
 * after the rest of the lookups. Exceptions on either path end as exit code 2.
 */
#include "services/ProgressTool.h"

#include "engine/DeviceId.h"
#include "engine/JsonFile.h"
#include "engine/Paths.h"
#include "engine/PreferencesStore.h"
#include "services/PlayerPrefsSafe.h"
#include "services/SaveService.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <istream>
#include <ostream>
#include <set>

namespace Gameplay::Game::Services {
namespace {

using Json = nlohmann::ordered_json;
// Stands in a report field whose entry exists but does not decode, so damage can be told from an
// absent entry, which gives a default, null, an empty list or no field.
const char* const Unreadable = "unreadable";

// The format must expand to fewer than 40 characters, since strftime leaves the buffer contents
// unspecified when the text does not fit. The longer format used here gives 20.
std::string UtcStamp(const char* format, std::time_t t) {
    std::tm utc{};
    gmtime_r(&t, &utc);
    char text[40];
    std::strftime(text, sizeof text, format, &utc);
    return text;
}

// Tests only the shape that PlayerPrefsSafe gives its stored keys. The hash cannot be turned back
// into a name, so this is how entries written under another device id are found too; a key with an
// uppercase digit or of another length does not match.
bool LooksProtected(const std::string& key) {
    return key.size() == 32 && std::all_of(key.begin(), key.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

/// Level names from content/levels.json: a list of levels, or an object
/// holding one under "levels"; each level an object with a "name".
std::vector<std::string> ShippedLevelNames(std::ostream& err) {
    std::filesystem::path file = Engine::Paths::ContentDir() / "levels.json";
    std::vector<std::string> names;
    try {
        Json root = Engine::ReadJsonFile(file);
        const Json* list = root.is_array() ? &root : root.contains("levels") ? &root["levels"] : nullptr;
        if (!list || !list->is_array())
            throw Engine::ContentError(file.string() + ": no list of levels");
        // Items without a string name are skipped, so one odd level does not cost the others their
        // times.
        for (const auto& level : *list)
            if (level.is_object() && level.contains("name") && level["name"].is_string())
                names.push_back(level["name"].get<std::string>());
    } catch (const std::exception& e) {
        // A missing or malformed level list costs only the best times: the caller goes on with the
        // names gathered so far, and the rest of the report still prints.
        err << "roach-relay progress: best times not shown: " << e.what() << "\n";
    }
    return names;
}

class Report {
public:
    explicit Report(const PlayerPrefsSafe& prefs) : _prefs(prefs) {}

    // The key is noted before the presence check, as in the other lookups. HasKey comes first
    // because TryGetInt gives nothing both for a missing entry and for an undecodable one.
    Json Int(std::string_view key, std::int32_t defaultValue) {
        Known(key);
        if (!_prefs.HasKey(key))
            return defaultValue;
        auto v = _prefs.TryGetInt(key);
        return v ? Json(*v) : Json(Unreadable);
    }
    // Nothing means no time was saved, and the caller then leaves the level out.
    std::optional<Json> Time(std::string_view key) {
        Known(key);
        if (!_prefs.HasKey(key))
            return std::nullopt;
        auto v = _prefs.TryGetFloat(key);
        if (!v)
            return Json(Unreadable);
        // The stored text (at most 7 digits), not the float's binary expansion.
        std::string text = PlayerPrefsSafe::FloatText(*v);
        char* end = nullptr;
        double d = std::strtod(text.c_str(), &end);
        // strtod follows the C locale's decimal sign while the text always has a full stop. Where
        // the locale expects a comma, parsing "12.5" stops at the stop, end is not at the
        // terminator, and the text itself is reported instead of a wrong 12.
        return *end == '\0' ? Json(d) : Json(text);
    }
    Json Deaths(std::string_view key, bool withLevel) {
        Known(key);
        if (!_prefs.HasKey(key))
            return withLevel ? Json(nullptr) : Json::array();
        auto text = _prefs.TryGetString(key);
        if (!text)
            return Unreadable;
        // An empty text counts as no record, just as SaveService treats it when loading.
        if (text->empty())
            return withLevel ? Json(nullptr) : Json::array();
        auto record = DeathProgress::FromJson(*text);
        if (!record)
            return Unreadable;
        Json kinds = Json::array();
        for (WeaponType w : record->weapons)
            kinds.push_back(ToString(w));
        if (!withLevel)
            return kinds;
        return Json{{"levelName", record->levelName}, {"killedBy", kinds}};
    }
    Json Date(std::string_view key) {
        Known(key);
        if (!_prefs.HasKey(key))
            return nullptr;
        auto text = _prefs.TryGetString(key);
        auto date = text ? JsonDateTime::FromJson(*text) : std::nullopt;
        if (!date)
            return Unreadable;
        // floor goes to the earlier second on both sides of the epoch: half a second before it
        // gives -1, where a plain cast would give 0.
        auto seconds =
            std::chrono::floor<std::chrono::seconds>(date->ToDateTime()).time_since_epoch().count();
        return UtcStamp("%Y-%m-%dT%H:%M:%SZ", static_cast<std::time_t>(seconds));
    }
    // Counts stored keys that no lookup has noted so far, unprotected settings included. Level
    // names that could not be loaded leave their times in this count.
    int OtherEntries() const {
        int n = 0;
        for (const auto& key : _prefs.Store().Keys())
            if (!_known.count(key))
                ++n;
        return n;
    }

private:
    // Kept in stored, hashed form because that is what the store's key list holds. As a set it
    // takes a level name given twice without harm.
    void Known(std::string_view key) { _known.insert(_prefs.StoredKey(key)); }

    const PlayerPrefsSafe& _prefs;
    std::set<std::string> _known;
};

int Print(const std::filesystem::path& dir, const PlayerPrefsSafe& prefs,
          const Engine::PreferencesStore& store, const std::vector<std::string>& levelNames,
          std::ostream& out, std::ostream& err) {
    using S = SaveService;
    // Only a warning: the report still follows, with entries that fail to decode marked as such.
    if (!Engine::DeviceId::HasStableSource(dir))
        err << "roach-relay progress: no device identifier in " << dir.string()
            << ": progress saved here cannot be decoded\n";
    Report r(prefs);
    Json j;
    j["dataDir"] = dir.string();
    j["file"] = store.Origin() == Engine::PreferencesOrigin::Current    ? Json(store.File().string())
                : store.Origin() == Engine::PreferencesOrigin::Previous ? Json(store.PreviousFile().string())
                                                                        : Json(nullptr);
    j["highestCompletedLevel"] = r.Int(S::ProgressKey, 0);
    Json times = Json::object();
    for (const auto& name : levelNames)
        if (auto t = r.Time(name))
            times[name] = *t;
    j["bestTimes"] = times;
    j["deathCount"] = r.Int(S::DeathCountKey, 0);
    j["adsShown"] = r.Int(S::AdsKey, 0);
    j["levelsInRow"] = r.Int(S::FinishedLevelInRowCountKey, 0);
    // The defaults here match those of the SaveService getters, so a missing entry is shown as the
    // game would read it: -1 for the last level, 1 for the days.
    j["lastFinishedLevel"] = r.Int(S::LastFinishedLevelKey, -1);
    j["daysInRow"] = r.Int(S::DaysInRowCountKey, 1);
    j["lastDayCheck"] = r.Date(S::LastsSavedDateKey);
    Json tutorial = r.Int(S::Tutorial, 0);
    // Only a stored 1 means finished, as in SaveService; the unreadable mark is a string and
    // passes through unchanged.
    j["tutorialFinished"] = tutorial.is_number() ? Json(tutorial.get<int>() == 1) : tutorial;
    j["killedBy"] = r.Deaths(S::WeaponsListKey, false);
    j["lastLevelDeaths"] = r.Deaths(S::WeaponsListForLevelKey, true);
    // Must stay after the other lookups, which fill the set it compares against.
    j["otherEntries"] = r.OtherEntries();
    // The replace handler puts a substitute character for invalid UTF-8, for instance in a level
    // name or path, where the default handler would throw and lose the whole report.
    out << j.dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

int Reset(const ProgressToolOptions& options, Engine::PreferencesStore& store, std::istream& in,
          std::ostream& out, std::ostream& err) {
    // Gathered before anything changes: the prompt needs the count, and deletion waits for both
    // the confirmation and the copy.
    std::vector<std::string> protectedKeys;
    for (const auto& key : store.Keys())
        if (LooksProtected(key))
            protectedKeys.push_back(key);
    if (protectedKeys.empty()) {
        out << "No saved progress in " << store.File().parent_path().string() << "; nothing to clear.\n";
        return 0;
    }
    if (!options.yes) {
        out << "This clears all saved progress in " << store.File().parent_path().string() << " ("
            << protectedKeys.size() << " entries; sound settings stay). Close the game first.\n"
            << "Type yes to clear it: " << std::flush;
        std::string answer;
        // At end of input the answer stays empty, which counts as a refusal.
        std::getline(in, answer);
        answer.erase(0, answer.find_first_not_of(" \t\r"));
        // For an answer of blanks only, the erase above has emptied the string; npos + 1 then
        // wraps to 0, so this erase is valid and does nothing.
        answer.erase(answer.find_last_not_of(" \t\r") + 1);
        std::transform(answer.begin(), answer.end(), answer.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        if (answer != "yes" && answer != "y") {
            out << "Cancelled; nothing was changed.\n";
            return 1;
        }
    }

    // A copy first: a reset by mistake can then be undone by hand.
    std::filesystem::path source =
        store.Origin() == Engine::PreferencesOrigin::Previous ? store.PreviousFile() : store.File();
    const std::string stamp = ".before-reset-" + UtcStamp("%Y%m%dT%H%M%SZ", std::time(nullptr));
    std::filesystem::path copy;
    std::error_code ec;
    // Two resets within a second get the same stamp: the later copy takes a number, and an
    // earlier copy is never overwritten.
    for (int n = 1; n <= 1000; ++n) {
        copy = store.File();
        copy += n == 1 ? stamp : stamp + "-" + std::to_string(n);
        ec.clear();
        // Stops on success or on an error other than a taken name, such as a full disk. If all
        // 1000 names are taken, ec still holds file_exists and the check below gives up before
        // anything is deleted.
        if (std::filesystem::copy_file(source, copy, std::filesystem::copy_options::none, ec) ||
            ec != std::errc::file_exists)
            break;
    }
    if (ec) {
        err << "roach-relay progress: cannot keep a copy of " << source.string() << " as " << copy.string()
            << ": " << ec.message() << "; nothing was changed\n";
        return 2;
    }
    for (const auto& key : protectedKeys)
        store.DeleteKey(key);
    store.Save();
    // Save returns nothing used here; a store still dirty afterwards is taken as a failed write.
    if (store.IsDirty()) {
        err << "roach-relay progress: could not write " << store.File().string()
            << "; the progress is unchanged\n";
        return 2;
    }
    out << "Progress cleared. The old file is kept as " << copy.string() << ".\n";
    return 0;
}

} // namespace

int RunProgressTool(const ProgressToolOptions& options, std::istream& in, std::ostream& out,
                    std::ostream& err) {
    try {
        std::filesystem::path dir = options.dataDir ? *options.dataDir : Engine::Paths::DataDir();
        std::error_code ec;
        // With the error code overload, a path that is missing or cannot be examined yields false
        // instead of throwing.
        if (!std::filesystem::is_directory(dir, ec)) {
            err << "roach-relay progress: no data directory at " << dir.string() << "\n";
            return 2;
        }
        PlayerPrefsSafeSecrets secrets = PlayerPrefsSafeSecrets::FromSettings();
        Engine::PreferencesStore store(dir / Engine::PreferencesStore::FileName,
                                       {.readOnly = !options.reset});
        // Branches off before the device id is resolved, as clearing decrypts nothing. The
        // settings must still load first, or the tool ends with an error.
        if (options.reset)
            return Reset(options, store, in, out, err);

        PlayerPrefsSafe prefs(store, Engine::DeviceId::Resolve(dir, false), std::move(secrets));
        std::vector<std::string> names =
            options.levelNames.empty() ? ShippedLevelNames(err) : options.levelNames;
        return Print(dir, prefs, store, names, out, err);
    } catch (const std::exception& e) {
        err << "roach-relay progress: " << e.what() << "\n";
        return 2;
    }
}

} // namespace Gameplay::Game::Services
