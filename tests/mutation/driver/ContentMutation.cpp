// Mutates shipped scene and prefab files and runs the game headless on each mutant:
// 1-4 values replaced with extremes (0, -0, +-1e30, +-3.4e38, +-2^31, 1e-45, a string
// for a number, a deleted key) under a fixed seed. Every case must end with a clean
// exit, or with an error that names the mutated file; a crash, a sanitizer report or a
// hang fails the case.
//
//     content_mutation --game build/test/roach-relay --content content --cases 50 --shard 0
//
// A case is reproducible from its number: the seed and the case number pick the file
// and the mutations, and a failing case prints them with the game's last words.

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

struct Options {
    fs::path game;
    fs::path content;
    int cases = 50;
    int first = 0; ///< number of the first case (shards start further on)
    unsigned seed = 1;
    int frames = 150;
    int timeoutSeconds = 180;
    bool verbose = false;
};

// The path is relative because main joins it twice: to the shipped content dir to read the file,
// and to the case's mirror to write the mutant.
struct Target {
    fs::path file;     ///< relative to the content dir
    std::string scene; ///< the scene to run with it
    int level = 0;     ///< --level for a level template, 0 for none
};

// Scenes, and each prefab with a scene that instantiates it.
std::vector<Target> Targets(const fs::path& content) {
    std::vector<Target> out;
    std::vector<fs::path> scenes;
    for (const auto& e : fs::directory_iterator(content / "scenes"))
        if (e.path().extension() == ".json")
            scenes.push_back(e.path());
    // Directory iteration has no fixed order and main picks a target by its index, so without the
    // sort a case number could mean another file on another machine.
    std::sort(scenes.begin(), scenes.end());
    for (const auto& s : scenes)
        out.push_back({fs::relative(s, content), s.stem().string()});
    std::vector<fs::path> prefabs;
    if (fs::exists(content / "prefabs"))
        for (const auto& e : fs::directory_iterator(content / "prefabs"))
            if (e.path().extension() == ".json")
                prefabs.push_back(e.path());
    std::sort(prefabs.begin(), prefabs.end());
    for (const auto& p : prefabs) {
        // The quotes make this a whole-name match: Knife.json looks for "Knife" and does not stop
        // at "KnifeRow". The first scene in sorted order that contains it is used, and a prefab
        // that no scene names gets no target.
        std::string needle = "\"" + p.stem().string() + "\"";
        for (const auto& s : scenes) {
            std::ifstream in(s);
            std::string text((std::istreambuf_iterator<char>(in)), {});
            if (text.find(needle) != std::string::npos) {
                out.push_back({fs::relative(p, content), s.stem().string()});
                break;
            }
        }
    }
    // Level templates: the game scene plays the level of levels.json that names them.
    if (fs::exists(content / "levels.json") && fs::exists(content / "scenes" / "Game.json")) {
        std::ifstream in(content / "levels.json");
        // With exceptions turned off, malformed JSON gives a discarded value that is not an
        // object, so the templates are skipped and the scenes and prefabs still get their cases.
        json list = json::parse(in, nullptr, false);
        if (list.is_object() && list.contains("levels") && list["levels"].is_array())
            for (std::size_t i = 0; i < list["levels"].size(); ++i) {
                const json& level = list["levels"][i];
                if (!level.is_object() || !level.contains("template") || !level["template"].is_string())
                    continue;
                fs::path file = fs::path("levels") / (level["template"].get<std::string>() + ".json");
                // Entry i is played as --level i + 1, which leaves 0 free to mean "no level". Two
                // entries that share a template give two targets for the same file.
                if (fs::exists(content / file))
                    out.push_back({file, "Game", static_cast<int>(i) + 1});
            }
    }
    return out;
}

// Every value of the document that a mutation may replace, as JSON pointers.
void Leaves(const json& v, const json::json_pointer& at, std::vector<json::json_pointer>& out) {
    // Recurses down to the scalars. An empty object or array adds nothing, and a document that is
    // itself one scalar is left out because its pointer is empty and has no parent to delete it
    // from.
    if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it)
            Leaves(*it, at / it.key(), out);
    } else if (v.is_array()) {
        for (std::size_t i = 0; i < v.size(); ++i)
            Leaves(v[i], at / i, out);
    } else if (!at.empty()) {
        out.push_back(at);
    }
}

// Makes one to four draws, changes doc in place and returns the changes as text for the failure
// report. The pointers are collected once, before the first change, so later draws may meet a
// value already replaced (the last one wins) or one already deleted.
std::string Mutate(json& doc, std::mt19937& rng) {
    std::vector<json::json_pointer> leaves;
    Leaves(doc, json::json_pointer(), leaves);
    std::vector<json::json_pointer> numbers;
    for (const auto& p : leaves)
        if (doc[p].is_number() && p.to_string() != "/version") // a bad version is one refusal, tried enough
            numbers.push_back(p);
    const json extremes[] = {0, -0.0, 1e30, -1e30, 3.4e38, -3.4e38, 2147483648LL, -2147483648LL, 1e-45, "x"};
    std::string what;
    int count = std::uniform_int_distribution<int>(1, 4)(rng);
    for (int i = 0; i < count && !leaves.empty(); ++i) {
        // Mostly numbers: they are what the range checks guard.
        bool number = !numbers.empty() && std::uniform_int_distribution<int>(0, 3)(rng) != 0;
        // Three draws in four take a number. The fourth takes any leaf, numbers included, which is
        // how strings, booleans and /version get their turn.
        const auto& pool = number ? numbers : leaves;
        json::json_pointer p = pool[std::uniform_int_distribution<std::size_t>(0, pool.size() - 1)(rng)];
        // On a non-const document, doc[p] would bring a missing key back as null, so the pointer
        // is tested first. Deleting an array element also moves the later ones down: once /a/0 is
        // gone, /a/1 reaches what used to be /a/2.
        if (!doc.contains(p))
            continue; // gone with an earlier deleted key
        // The upper bound is inclusive: ten extremes give picks 0 to 10, and 10, which is no valid
        // index, stands for deleting the value.
        int pick = std::uniform_int_distribution<int>(0, std::size(extremes))(rng);
        if (pick == static_cast<int>(std::size(extremes))) {
            json& parent = doc[p.parent_pointer()];
            if (parent.is_object())
                parent.erase(p.back());
            else
                parent.erase(static_cast<std::size_t>(std::stoul(p.back())));
            what += " delete " + p.to_string() + ";";
        } else {
            doc[p] = extremes[pick];
            what += " " + p.to_string() + "=" + extremes[pick].dump() + ";";
        }
    }
    return what;
}

// A content dir that is the shipped one but for one file: links to everything else.
void MirrorContent(const fs::path& from, const fs::path& to, const fs::path& replaced) {
    // Follows the path of the replaced file one component per call. For scenes/Game.json the top
    // call links everything except scenes, which becomes a real directory; the nested call gets
    // Game.json and links all its neighbours. The replaced file itself is left absent: a link
    // there would make main's write go through to the shipped file.
    fs::create_directories(to);
    for (const auto& e : fs::directory_iterator(from)) {
        fs::path rel = e.path().filename();
        bool holdsReplaced = replaced.begin() != replaced.end() && *replaced.begin() == rel;
        if (holdsReplaced && e.is_directory()) {
            fs::path rest;
            for (auto it = std::next(replaced.begin()); it != replaced.end(); ++it)
                rest /= *it;
            MirrorContent(e.path(), to / rel, rest);
        } else if (!(holdsReplaced && replaced == rel)) {
            // A relative link target is resolved from the link's own directory, so it has to be
            // absolute to reach the shipped content from the scratch dir.
            fs::create_symlink(fs::absolute(e.path()), to / rel);
        }
    }
}

struct Outcome {
    bool ok = false;
    std::string why;
    std::string log;
};

// Runs one mutant in a child process, so that a crash there cannot end the driver, and judges it
// by its log and exit status. The data dir must exist already, since the log is opened inside it.
Outcome RunGame(const Options& o, const fs::path& content, const fs::path& data, const Target& target) {
    const std::string& scene = target.scene;
    const std::string fileName = target.file.filename().string();
    fs::path logFile = data / "game.log";
    pid_t pid = fork();
    if (pid == 0) {
        setenv("ROACH_CONTENT_DIR", content.c_str(), 1);
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::string frames = std::to_string(o.frames);
        std::freopen(logFile.c_str(), "w", stderr);
        std::freopen("/dev/null", "w", stdout);
        std::vector<std::string> args{o.game.string(), "--headless", "--scene",    scene,
                                      "--frames",      frames,       "--data-dir", data.string()};
        if (target.level > 0)
            args.insert(args.end(), {"--level", std::to_string(target.level)});
        // These pointers lead into the strings of args, so args must be complete before this loop
        // and stay unchanged until execv.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(o.game.c_str(), argv.data());
        // Reached only when execv fails. _exit leaves the stdio buffers copied from the parent
        // unflushed, and code 127 then fails the case like any other unexpected exit.
        _exit(127);
    }
    Outcome out;
    int status = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(o.timeoutSeconds);
    // WNOHANG returns 0 while the child still runs, so this polls every 20 ms until it ends or the
    // deadline passes.
    while (waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            // The killed child still has to be waited for, or it would remain a zombie for the
            // rest of the run.
            waitpid(pid, &status, 0);
            out.why = "no exit within " + std::to_string(o.timeoutSeconds) + " s";
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::ifstream in(logFile);
    // Read before any verdict is returned, so that a timeout can show its last words too.
    out.log.assign((std::istreambuf_iterator<char>(in)), {});
    if (!out.why.empty())
        return out;
    // Looked for before the exit status, because a report does not always show there: undefined
    // behaviour can be reported and the run still end with 0, and an exit of 1 with the file name
    // in the log would otherwise pass.
    for (const char* report :
         {"AddressSanitizer", "LeakSanitizer", "runtime error:", "UndefinedBehaviorSanitizer"})
        if (out.log.find(report) != std::string::npos) {
            out.why = std::string("sanitizer report (") + report + ")";
            return out;
        }
    if (WIFSIGNALED(status)) {
        out.why = "killed by signal " + std::to_string(WTERMSIG(status));
        return out;
    }
    int code = WEXITSTATUS(status);
    // Exit 1 passes only if the log holds the bare file name, such as Game.json. Any other code
    // fails even when the file is named.
    if (code == 0 || (code == 1 && out.log.find(fileName) != std::string::npos)) {
        out.ok = true;
        return out;
    }
    out.why = "exit " + std::to_string(code) + " without naming " + fileName;
    return out;
}

} // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string a = argv[i], v = argv[i + 1];
        if (a == "--game")
            o.game = v;
        else if (a == "--content")
            o.content = v;
        else if (a == "--cases")
            o.cases = std::stoi(v);
        else if (a == "--first")
            o.first = std::stoi(v);
        else if (a == "--seed")
            o.seed = static_cast<unsigned>(std::stoul(v));
        else if (a == "--frames")
            o.frames = std::stoi(v);
        else if (a == "--verbose")
            o.verbose = v == "1";
        else if (a == "--timeout")
            o.timeoutSeconds = std::stoi(v);
        else {
            std::cerr << "content_mutation: unknown option " << a << "\n";
            return 2;
        }
    }
    if (o.game.empty() || o.content.empty()) {
        std::cerr << "usage: content_mutation --game BIN --content DIR [--cases N] [--first N] [--seed S]\n";
        return 2;
    }
    std::vector<Target> targets = Targets(o.content);
    if (targets.empty()) {
        std::cerr << "content_mutation: no scene files under " << o.content << "\n";
        return 2;
    }
    char pattern[] = "/tmp/roach-mutation-XXXXXX";
    if (!mkdtemp(pattern))
        return 2;
    fs::path scratch = pattern;
    int failed = 0;
    for (int n = o.first; n < o.first + o.cases; ++n) {
        // Each case has its own generator, so case 37 can be run alone with --first 37 --cases 1.
        // With seed 1, case 0 starts from 1000003 and case 7 from 1000010; the unsigned product
        // may wrap harmlessly.
        std::mt19937 rng(o.seed * 1000003u + static_cast<unsigned>(n));
        // The number alone picks the target, in turn: with 20 targets, cases 3 and 23 both mutate
        // target 3, with different draws.
        const Target& t = targets[static_cast<std::size_t>(n) % targets.size()];
        std::ifstream in(o.content / t.file);
        json doc = json::parse(in);
        std::string what = Mutate(doc, rng);
        fs::path caseDir = scratch / std::to_string(n);
        fs::path content = caseDir / "content", data = caseDir / "data";
        MirrorContent(fs::absolute(o.content), content, t.file);
        fs::create_directories(data);
        // The temporary stream closes at the end of this statement, so the mutant is fully written
        // before the game starts.
        std::ofstream(content / t.file) << doc.dump(1);
        Outcome r = RunGame(o, content, data, t);
        if (o.verbose)
            std::cerr << "case " << n << " (" << t.file.string() << "):" << what << "\n  "
                      << (r.ok ? "ok" : r.why) << "; log: " << r.log.substr(0, 600) << "\n";
        if (!r.ok) {
            ++failed;
            std::cerr << "case " << n << " (" << t.file.string() << " in scene " << t.scene << "):" << what
                      << "\n  " << r.why
                      << "\n  last words: " << r.log.substr(r.log.size() > 2000 ? r.log.size() - 2000 : 0)
                      << "\n";
        }
        std::error_code ec;
        // Removes the links, not the shipped files they point to. The error code keeps a failed
        // cleanup from throwing and ending the run.
        fs::remove_all(caseDir, ec);
    }
    std::error_code ec;
    fs::remove_all(scratch, ec);
    std::cout << "content_mutation: " << o.cases - failed << " of " << o.cases
              << " cases ended cleanly or named "
              << "their file (seed " << o.seed << ", cases " << o.first << ".." << o.first + o.cases - 1
              << ")\n";
    return failed == 0 ? 0 : 1;
}
