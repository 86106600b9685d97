#pragma once

#include "app/GameOptions.h"

#include <functional>
#include <string>
#include <vector>

namespace App {

/// Parses the game's command line and runs what it asks for. Returns the process exit
/// code: 0 on success, 2 for a bad flag (with a message on stderr).
int RunCommandLine(int argc, char** argv, const std::function<int(const GameOptions&)>& play);

} // namespace App
