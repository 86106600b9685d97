// Plays the levels' solutions headless and says which do not win:
//
//   level_solutions play N DIR   plays content/solutions/level-NN.json in level N, writes its
//                                report to DIR/level-NN.json; exit 0 on a win
//   level_solutions total DIR    reads every level's report from DIR: names each level that
//                                has no winning solution, states the sum of the stopwatch times
//   level_solutions all          plays every level in this process, one after another, and
//                                states the sum and the wall time (for Release measurements)
//   level_solutions idle N DIR   plays level N with nobody touching anything; fails if the
//                                hero dies within the first IdleSeconds
//
// ctest runs one `play` and one `idle` per level (in parallel) and then `total`.

#include "app/Game.h"
#include "engine/JsonFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "level/LevelsConfig.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

// The total-time achievement asks for 35 min 0.63 s over all levels; the solutions stay
// well inside it so a player has room.
constexpr double MaxTotalSeconds = 2100;
constexpr long long FrameCap = 3000;
// A new player reads the level before the first tap: a hero left alone lives this long.
constexpr double IdleSeconds = 8;
constexpr long long IdleFrames = static_cast<long long>(IdleSeconds * 60);

std::string Two(int n) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

Gameplay::Game::LevelsConfig Levels() {
    fs::path file = Engine::Paths::ContentDir() / "levels.json";
    return Gameplay::Game::LevelsConfig::Parse(Engine::ReadTextFile(file), file.string());
}

struct Result {
    bool played = false;
    std::string outcome = "none";
    double time = 0;
};

// Plays level N headless, with the replay if one is given, and reads what the run came to.
Result Run(int level, const fs::path& reportDir, const std::string& replay, long long frames,
           const std::string& tag) {
    Result result;
    fs::create_directories(reportDir);
    fs::path report = reportDir / (tag + "level-" + Two(level) + ".json");
    fs::remove(report);
    // A fresh player each time: what the run meets must not depend on an earlier run.
    fs::path data = reportDir / (tag + "data-" + Two(level));
    fs::remove_all(data);
    App::GameOptions o;
    o.headless = true;
    o.level = level;
    o.replay = replay;
    o.report = report.string();
    o.frames = frames;
    o.dataDir = data.string();
    App::Game::Main(o);
    fs::remove_all(data);
    if (!fs::exists(report)) {
        std::cerr << "level " << level << ": the run wrote no report\n";
        return result;
    }
    nlohmann::json doc = Engine::ReadJsonFile(report);
    result.played = true;
    result.outcome = doc.value("outcome", "none");
    result.time = doc.value("time", 0.0);
    return result;
}

Result Play(int level, const fs::path& reportDir) {
    fs::path solution = Engine::Paths::ContentDir() / "solutions" / ("level-" + Two(level) + ".json");
    if (!fs::exists(solution)) {
        std::cerr << "level " << level << ": no solution (" << solution.string() << ")\n";
        return {};
    }
    return Run(level, reportDir, solution.string(), FrameCap, "");
}

int Idle(int level, const fs::path& reportDir) {
    Result r = Run(level, reportDir, "", IdleFrames, "idle-");
    if (!r.played)
        return 1;
    if (r.outcome == "death") {
        std::cout << "level " << level << " ('" << Levels().levels.at(level - 1).name
                  << "'): a hero left alone dies at " << r.time << " s, before " << IdleSeconds << " s\n";
        return 1;
    }
    std::cout << "level " << level << ": a hero left alone is still alive after " << IdleSeconds << " s ("
              << r.outcome << ")\n";
    return 0;
}

int Total(const fs::path& reportDir, bool playNow) {
    auto levels = Levels();
    double sum = 0;
    int failed = 0;
    auto start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < levels.levels.size(); ++i) {
        int n = static_cast<int>(i) + 1;
        Result r;
        if (playNow) {
            r = Play(n, reportDir);
        } else if (fs::path f = reportDir / ("level-" + Two(n) + ".json"); fs::exists(f)) {
            nlohmann::json doc = Engine::ReadJsonFile(f);
            r = {true, doc.value("outcome", "none"), doc.value("time", 0.0)};
        }
        if (r.outcome != "win") {
            ++failed;
            std::cout << "level " << n << " ('" << levels.levels[i].name << "'): the solution "
                      << (r.played ? "ends in " + r.outcome : std::string("was not played")) << "\n";
        }
        sum += r.time;
    }
    double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::cout << levels.levels.size() << " levels, " << levels.levels.size() - failed
              << " solutions win; the stopwatch times add up to " << sum << " s (at most " << MaxTotalSeconds
              << " s)";
    if (playNow)
        std::cout << "; played in " << wall << " s of wall time";
    std::cout << "\n";
    if (sum > MaxTotalSeconds)
        std::cout << "the solutions take longer than " << MaxTotalSeconds << " s together\n";
    return failed == 0 && sum <= MaxTotalSeconds ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    Engine::Log::SetQuiet(true);
    std::string cmd = argc > 1 ? argv[1] : "";
    try {
        if (cmd == "play" && argc == 4) {
            int n = std::stoi(argv[2]);
            Result r = Play(n, argv[3]);
            std::cout << "level " << n << ": " << r.outcome << " at " << r.time << " s\n";
            return r.outcome == "win" ? 0 : 1;
        }
        if (cmd == "idle" && argc == 4)
            return Idle(std::stoi(argv[2]), argv[3]);
        if (cmd == "total" && argc == 3)
            return Total(argv[2], false);
        if (cmd == "all")
            return Total(argc > 2 ? fs::path(argv[2]) : fs::temp_directory_path() / "roach-solutions", true);
    } catch (const std::exception& e) {
        std::cerr << "level_solutions: " << e.what() << "\n";
        return 1;
    }
    std::cerr << "usage: level_solutions play N DIR | idle N DIR | total DIR | all [DIR]\n";
    return 2;
}
