/*
 * Checks levels by loading what each one is made of and collecting complaints instead of stopping
 * at the first. CheckLevels parses the level list, reads the game scene's pads once, then takes
 * the levels in list order: the raw JSON is walked for waypoints and compared with the list entry,
 * the level is instantiated into a scratch scene and examined, and its solution is looked up by
 * level number. The Checker holds the current level's number and name, which Problem stamps on its
 * entries, so both must be set before a check runs. RunCheckLevels prints the result and turns it
 * into an exit code.
 */
#include "authoring/LevelChecker.h"

#include "engine/GameObject.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "level/CockroachContainer.h"
#include "level/LevelBounds.h"
#include "level/LevelsConfig.h"
#include "level/WinTrigger.h"
#include "simulation/CockroachInput.h"
#include "simulation/PlayerView.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>

namespace Authoring {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using namespace Gameplay::Game;

// Objects drawn by the crew's camera live in their own world (the pads' strip): bounds
// are about the level's own world.
constexpr int FirstScreenLayer = 5;
// How far beyond its bounds an object's centre may sit (a wall's centre half a unit out).
constexpr float BoundsSlack = 1.0f;

// Pads to two digits to match the solution file names: 3 gives "03", 12 gives "12", and 123 keeps
// its three digits.
std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

// State shared by the checks of one run. CheckLevels sets `level` and CheckLevel sets `where`,
// while `problems` grows across all levels.
struct Checker {
    fs::path content;
    std::vector<LevelProblem> problems;
    int level = 0;
    std::string where;

    void Problem(const std::string& what) { problems.push_back({level, where, what}); }

    // Waypoints are checked in the files (a level's own, and the prefabs it places), where
    // the author wrote them.
    void CheckWaypoints(const json& node, const std::string& path, std::set<std::string>& seenPrefabs) {
        // Recurses through every member and element, so waypoints are found at any depth,
        // whichever component holds them.
        if (node.is_object()) {
            if (auto wp = node.find("localWaypoints"); wp != node.end() && wp->is_array()) {
                bool cyclic = node.value("cyclic", false);
                std::size_t n = wp->size();
                if (n < 2)
                    Problem(path + ": a moving object needs two waypoints or more");
                // Compares neighbouring points, and for a cyclic path the closing leg too: with
                // three points the pairs are 0-1, 1-2 and 2-0. A cyclic path of two points gets no
                // closing pair, as 1-0 would only repeat 0-1. The bound is written as i + 1 < n
                // because n is unsigned and n - 1 would wrap for an empty list.
                for (std::size_t i = 0; i + 1 < n + (cyclic && n > 2 ? 1 : 0); ++i) {
                    const json& a = (*wp)[i];
                    const json& b = (*wp)[(i + 1) % n];
                    // Both entries must be pairs of numbers before get<double>() is called, as it
                    // throws on other types. Malformed points are passed over here.
                    if (a.is_array() && b.is_array() && a.size() == 2 && b.size() == 2 && a[0].is_number() &&
                        b[0].is_number() && a[1].is_number() && b[1].is_number() &&
                        std::abs(a[0].get<double>() - b[0].get<double>()) < 1e-4 &&
                        std::abs(a[1].get<double>() - b[1].get<double>()) < 1e-4)
                        Problem(path + ": waypoints " + std::to_string(i) + " and " +
                                std::to_string((i + 1) % n) + " coincide (" + a.dump() + ")");
                }
            }
            if (auto p = node.find("prefab"); p != node.end() && p->is_string()) {
                std::string name = p->get<std::string>();
                fs::path file = content / "prefabs" / (name + ".json");
                // The name goes into the set before the descent, so a prefab placed many times is
                // walked once and prefabs that place each other cannot recurse forever. A missing
                // file is not reported at this point.
                if (seenPrefabs.insert(name).second && fs::exists(file)) {
                    try {
                        CheckWaypoints(Engine::ReadJsonFile(file), "prefab " + name, seenPrefabs);
                    } catch (const std::exception&) {
                        // the instantiation below reports a broken prefab
                    }
                }
            }
            for (const auto& [key, value] : node.items())
                CheckWaypoints(value, path, seenPrefabs);
        } else if (node.is_array()) {
            for (const json& v : node)
                CheckWaypoints(v, path, seenPrefabs);
        }
    }

    // Examines the instantiated objects: first what must be present, then where things stand. The
    // position check comes last because it needs the LevelBounds and gives up without one.
    void CheckInstance(Engine::Scene& scene, Engine::GameObject& root, const LevelData& data) {
        auto heroes = scene.FindObjectsOfType<View::PlayerView>(true);
        if (heroes.empty())
            Problem("no hero (place the Hero prefab)");
        else if (heroes.size() > 1)
            Problem(std::to_string(heroes.size()) + " heroes; a level has one");
        if (scene.FindObjectsOfType<View::WinTrigger>(true).empty())
            Problem("no win zone (place the WinZone prefab)");
        auto crews = scene.FindObjectsOfType<View::CockroachContainer>(true);
        if (crews.empty()) {
            Problem("no crew (place the Crew prefab)");
        } else {
            int laidOut = 0;
            // Empty slots do not count: four slots with one null make three members, so a
            // cockroachCount of 4 is reported. Only the first crew found is counted.
            for (auto* member : crews.front()->_cockroaches)
                laidOut += member != nullptr;
            if (data.cockroachCount > laidOut)
                Problem("cockroachCount " + std::to_string(data.cockroachCount) + " is more than the " +
                        std::to_string(laidOut) + " crew members laid out");
        }
        if (data.cockroachCount < 1)
            Problem("cockroachCount " + std::to_string(data.cockroachCount) + " leaves no crew");
        auto* bounds = root.GetComponent<View::LevelBounds>();
        if (!bounds) {
            Problem("no LevelBounds on the level's root: the camera would show beyond the art");
            return;
        }
        // Crew objects are gathered up front because the scan below has to recognise anything that
        // hangs beneath them.
        auto box = bounds->WorldBounds();
        std::set<const Engine::GameObject*> crewObjects;
        for (auto* crew : crews)
            crewObjects.insert(&crew->gameObject());
        int outside = 0;
        scene.ForEachObject([&](Engine::GameObject& go) {
            if (go.Layer() >= FirstScreenLayer || &go == &root)
                return;
            // Starts at the object itself and climbs to the top, so a crew container and all its
            // descendants are exempt from the bounds.
            for (const Engine::Transform* t = &go.transform(); t; t = t->Parent())
                if (crewObjects.count(&t->gameObject()))
                    return;
            // rfind with position 0 can match only at the start, which makes this a "begins with"
            // test.
            if (go.Name().rfind("Backdrop", 0) == 0)
                return; // pictures behind the level may reach past it
            Engine::Vector2 p = go.transform().Position();
            // With a box from x = 0 to 40, a centre at 41 still passes and one at 41.5 is
            // reported. Only the centre is tested, not the object's extent.
            if (p.x < box.min.x - BoundsSlack || p.x > box.max.x + BoundsSlack ||
                p.y < box.min.y - BoundsSlack || p.y > box.max.y + BoundsSlack) {
                // Reports the first five strays; further ones are counted but add no entries, so
                // one misplaced group does not bury the other problems.
                if (++outside <= 5)
                    Problem("object '" + go.Name() + "' at (" + std::to_string(p.x) + ", " +
                            std::to_string(p.y) + ") is outside the LevelBounds");
            }
        });
    }

    void CheckLevel(const LevelData& data, const std::set<ButtonType>& pads) {
        fs::path file = content / "levels" / (data.levelTemplate + ".json");
        where = "'" + data.name + "' (" + file.string() + ")";
        // A missing or unreadable level file ends the checks for this level, since the rest need
        // its contents. Later failures are recorded and the checks go on.
        if (!fs::exists(file)) {
            Problem("the level file is missing");
            return;
        }
        json doc;
        try {
            doc = Engine::ReadJsonFile(file);
        } catch (const std::exception& e) {
            Problem(e.what());
            return;
        }
        // The set is new for each level, so a bad prefab is reported once in every level that uses
        // it.
        std::set<std::string> seen;
        CheckWaypoints(doc, "level", seen);
        // A level converted from Tiled carries its map's crew settings; the list must agree.
        if (auto c = doc.find("cockroachCount"); c != doc.end() && *c != data.cockroachCount)
            Problem("its map asks for cockroachCount " + c->dump() + ", levels.json says " +
                    std::to_string(data.cockroachCount));
        if (auto d = doc.find("disabledButtons"); d != doc.end()) {
            json listed = json::array();
            for (ButtonType b : data.disabledButtons)
                listed.push_back(std::string(ToString(b)));
            // JSON arrays compare in order, so ["Left","Jump"] and ["Jump","Left"] count as a
            // disagreement.
            if (*d != listed)
                Problem("its map disables " + d->dump() + ", levels.json " + listed.dump());
        }
        for (ButtonType b : data.disabledButtons)
            if (!pads.count(b))
                Problem("disables the " + std::string(ToString(b)) +
                        " pad, which the game scene does not have");

        // Must exist before the level is loaded: the errors logged during instantiation are read
        // from it below and become problems of this level.
        Engine::Log::Capture log;
        Engine::Scene scene("Check");
        scene.HoldAwake(); // the objects are looked at, not run
        try {
            auto prefab = Engine::Prefab::Load(file);
            Engine::GameObject& root = prefab->Instantiate(scene);
            CheckInstance(scene, root, data);
        } catch (const std::exception& e) {
            Problem(e.what());
        }
        for (const Engine::LogEntry& e : log.Entries())
            if (e.level == Engine::LogLevel::Error || e.level == Engine::LogLevel::Exception)
                Problem(e.message);
        // Walks a copy of the root list, because destroying a root may change the scene's own list
        // during the loop.
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(scene.RootObjects()))
            scene.DestroyImmediate(*root);

        // Solutions are matched by position in levels.json, not by name: the third level needs
        // level-03.json, so reordering the list means renaming the files.
        fs::path solution = content / "solutions" / ("level-" + Two(level) + ".json");
        if (!fs::exists(solution)) {
            Problem("no solution (" + solution.string() + ")");
        } else {
            try {
                json s = Engine::ReadJsonFile(solution);
                // is_object comes first because value() throws on anything else. A "version" of
                // the wrong type throws as well, and the catch turns that into a problem.
                if (!s.is_object() || s.value("version", 0) != 1 || !s.contains("events") ||
                    !s["events"].is_array() || s["events"].empty())
                    Problem("the solution " + solution.string() + " holds no taps");
            } catch (const std::exception& e) {
                Problem(e.what());
            }
        }
    }

    // The pads the game scene lays out, by the type a level can switch off.
    std::set<ButtonType> GamePads() {
        // Returns the pads whose references are set in the scene's CockroachInput. If the scene
        // fails to load, the set holds no pads and the failure is recorded under level 0; each pad
        // that a level disables is then reported too.
        std::set<ButtonType> pads;
        fs::path file = content / "scenes" / "Game.json";
        Engine::Log::Capture quiet;
        Engine::Scene scene("Pads");
        scene.HoldAwake();
        try {
            Engine::SceneFile::Load(file)->Populate(scene);
            if (auto* input = scene.FindObjectOfType<Input::CockroachInput>(true)) {
                const std::pair<ButtonType, View::CockroachButton*> all[] = {
                    {ButtonType::Left, input->_left},
                    {ButtonType::Right, input->_right},
                    {ButtonType::Jump, input->_space},
                    {ButtonType::Crouch, input->_crouch},
                    {ButtonType::Activate, input->_interact}};
                for (auto [type, pad] : all)
                    if (pad)
                        pads.insert(type);
            }
        } catch (const std::exception& e) {
            problems.push_back({0, file.string(), e.what()});
        }
        for (Engine::GameObject* root : std::vector<Engine::GameObject*>(scene.RootObjects()))
            scene.DestroyImmediate(*root);
        return pads;
    }
};

} // namespace

std::vector<LevelProblem> CheckLevels(const fs::path& content) {
    Checker c{content, {}, 0, {}};
    fs::path list = content / "levels.json";
    LevelsConfig config;
    try {
        config = LevelsConfig::Parse(Engine::ReadTextFile(list), list.string());
    } catch (const std::exception& e) {
        c.problems.push_back({0, list.string(), e.what()}); // two levels with one name land here too
        // Without a parsed list there are no levels to go through, so this one problem is the
        // whole result.
        return c.problems;
    }
    if (config.levels.empty())
        c.problems.push_back({0, list.string(), "no levels"});
    std::set<ButtonType> pads = c.GamePads();
    for (std::size_t i = 0; i < config.levels.size(); ++i) {
        // Set before CheckLevel, which uses the 1-based number both for its problems and for the
        // solution's file name.
        c.level = static_cast<int>(i) + 1;
        c.CheckLevel(config.levels[i], pads);
    }
    return c.problems;
}

int RunCheckLevels(const fs::path& content, std::ostream& out) {
    bool quiet = true;
    Engine::Log::SetQuiet(quiet);
    auto problems = CheckLevels(content);
    Engine::Log::SetQuiet(false);
    // Counts problems by level number so that the summary can tell how many levels are affected:
    // three in level 2 and two in level 7 print "5 problems in 2 levels". Problems of the list
    // itself share the key 0, which counts as one level here.
    std::map<int, int> perLevel;
    for (const LevelProblem& p : problems) {
        out << (p.level ? "level " + std::to_string(p.level) + " " : std::string()) << p.where << ": "
            << p.what << "\n";
        ++perLevel[p.level];
    }
    out << (problems.empty()
                ? "every level is fine"
                : std::to_string(problems.size()) + " problems in " + std::to_string(perLevel.size()) +
                      (perLevel.size() == 1 ? " level" : " levels"))
        << "\n";
    return problems.empty() ? 0 : 2;
}

} // namespace Authoring
