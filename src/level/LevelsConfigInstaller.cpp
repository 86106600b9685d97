/*
 * Parses the level list asset and binds the result as a LevelsConfig instance; a faulty list
 * throws before FromInstance is reached.
 */
#include "level/LevelsConfigInstaller.h"

#include "di/DiContainer.h"
#include "level/LevelsConfig.h"

#include <nlohmann/json.hpp>

namespace Gameplay::Game {

void LevelsConfigInstaller::InstallFrom(const nlohmann::json& asset, const std::string& source,
                                        Di::DiContainer& container) {
    container.Bind<LevelsConfig>().FromInstance(LevelsConfig::FromJson(asset, source));
}

} // namespace Gameplay::Game
