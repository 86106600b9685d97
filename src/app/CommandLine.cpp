/*
 * Turns the command line into either a filled GameOptions handed to `play`, or a run of one of the
 * tools: progress, check-levels or import-tiled. Options are first bound to local variables, then
 * one parse fills them, and then the subcommands are tried before the game's own flags are checked
 * against each other. Whatever runs supplies the exit code, while bad flags end with 2 before
 * anything starts.
 */
#include "app/CommandLine.h"

#include "authoring/LevelChecker.h"
#include "authoring/TiledImport.h"
#include "engine/Paths.h"
#include "services/ProgressTool.h"

#include <CLI/CLI.hpp>

#include <iostream>

namespace App {

// CLI11 keeps references to the variables given to add_option and add_flag and writes them during
// parse, so they must all be declared out here and live until then. Passing the game in as `play`
// keeps this function free of any window or engine start-up.
int RunCommandLine(int argc, char** argv, const std::function<int(const GameOptions&)>& play) {
    GameOptions o;
    CLI::App app{"Roach Relay: send the crew onto the pads and get the hero across the kitchen."};
    app.add_flag("--headless", o.headless, "No window and no sound device; fixed 1/60 s frames");
    // The check runs during parse, so 0 or a negative count is refused there and never reaches the
    // game.
    app.add_option("--frames", o.frames, "Quit after N frames")->check(CLI::Range(1LL, 100000000LL));
    app.add_option("--screenshot", o.screenshot,
                   "Save a PNG of the screen at the last frame (or --screenshot-frame)");
    app.add_option("--screenshot-frame", o.screenshotFrame, "Frame at which to take the screenshot (1-based)")
        ->check(CLI::Range(1LL, 100000000LL));
    app.add_option("--scene", o.scene, "Scene to start in (default: the start screen)");
    app.add_option("--level", o.level, "Level number handed to the game scene")->check(CLI::Range(1, 1000));
    app.add_option("--data-dir", o.dataDir, "Folder for saves instead of the user data dir");
    app.add_option("--content-dir", o.contentDir,
                   "Folder of the game's content (default: next to the program or in its install prefix)")
        ->check(CLI::ExistingDirectory);
    app.add_option("--seed", o.seed, "Seed of every random source");
    app.add_option("--replay", o.replay, "Timed taps to play back (JSON)")->check(CLI::ExistingFile);
    app.add_option("--plan", o.plan,
                   "Play a level's solution steps (JSON) in as taps; with --record they become a replay")
        ->check(CLI::ExistingFile);
    app.add_option("--record", o.record,
                   "Write keys and taps to FILE as a replay; the window steps fixed 1/60 s frames");
    app.add_flag("--pads", o.pads, "Sandbox: drive the hero by the pads (mouse) instead of the keyboard");
    app.add_flag("--render", o.render,
                 "Headless: draw every frame, not only the one a screenshot is taken of");
    // Plain flags cannot say "not given", so they are kept apart from o.fullscreen and merged
    // after the parse. Asking for both is a parse error.
    bool fullscreen = false, windowed = false;
    auto* fullFlag =
        app.add_flag("--fullscreen", fullscreen,
                     "Open in desktop full screen this run (F11 toggles; the last state is remembered)");
    app.add_flag("--windowed", windowed, "Open in a window this run")->excludes(fullFlag);
    app.add_option("--cache-dir", o.cacheDir, "Folder for rasterised art instead of the user cache dir");
    app.add_flag("--profile", o.profile, "Time the game's systems and print the slowest at exit");
    app.add_option(
        "--report", o.report,
        "Write a JSON summary of the run at exit (headless: end 60 frames after the first win or death)");
    app.add_flag("-v,--verbose", o.verbose, "Print info messages of the log");

    Gameplay::Game::Services::ProgressToolOptions progress;
    // The subcommand has a --data-dir of its own, held as text so that an empty string can mean it
    // was not given.
    std::string progressDir;
    CLI::App* progressCmd = app.add_subcommand("progress", "Print the saved progress as JSON, or clear it");
    progressCmd->add_option("--data-dir", progressDir, "Folder of the saves (default: the user data dir)");
    progressCmd->add_flag("--reset", progress.reset, "Clear the progress (asks first)");
    progressCmd->add_flag("--yes", progress.yes, "With --reset: do not ask");
    std::string tiledMap, tiledOut;
    CLI::App* importCmd =
        app.add_subcommand("import-tiled", "Convert a Tiled JSON map (.tmj) into a level file");
    // Names without dashes are positional: the first argument is the map, which must exist, and
    // the second is the file to write.
    importCmd->add_option("map", tiledMap, "The Tiled map (.tmj)")->required()->check(CLI::ExistingFile);
    importCmd->add_option("out", tiledOut, "The level file to write (content/levels/<template>.json)")
        ->required();
    CLI::App* checkCmd = app.add_subcommand(
        "check-levels",
        "Check every level: prefabs, art, sounds, crew, pads, win zone, hero, bounds, solution");
    // Help is reported by an exception too, and its type derives from ParseError, so it must be
    // caught first. Otherwise --help would print to stderr and return 2 instead of 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // Both streams are stderr, so stdout stays empty on a bad flag. CLI11's own error code is
        // dropped in favour of 2.
        app.exit(e, std::cerr, std::cerr);
        return 2;
    }
    if (progressCmd->parsed()) {
        if (!progressDir.empty())
            progress.dataDir = progressDir;
        return Gameplay::Game::Services::RunProgressTool(progress, std::cin, std::cout, std::cerr);
    }
    if (checkCmd->parsed())
        return Authoring::RunCheckLevels(Engine::Paths::ContentDir(), std::cout);
    if (importCmd->parsed())
        return Authoring::RunImportTiled(tiledMap, tiledOut, std::cerr);
    // With neither flag o.fullscreen stays unset and the remembered state decides. With --windowed
    // alone `fullscreen` is false, which is the value wanted.
    if (fullscreen || windowed)
        o.fullscreen = fullscreen;
    // CLI11 checks each value by itself; rules between two options are checked here, after the
    // subcommands, which do not use these flags.
    if (o.screenshotFrame && o.screenshot.empty()) {
        std::cerr << "--screenshot-frame needs --screenshot PATH\n";
        return 2;
    }
    // Such a frame would never come: --frames 100 with --screenshot-frame 150 is refused, while
    // 100 with 100 is fine. Without --frames there is no last frame to compare with.
    if (o.screenshotFrame && o.frames && *o.screenshotFrame > *o.frames) {
        std::cerr << "--screenshot-frame " << *o.screenshotFrame << " comes after the last frame (--frames "
                  << *o.frames << ")\n";
        return 2;
    }
    return play(o);
}

} // namespace App
