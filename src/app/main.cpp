/*
 * Hands the arguments to RunCommandLine, with Game::Main as the game's callback.
 */
#include "app/CommandLine.h"
#include "app/Game.h"

int main(int argc, char** argv) {
    return App::RunCommandLine(argc, argv,
                               [](const App::GameOptions& options) { return App::Game::Main(options); });
}
