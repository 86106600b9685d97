#pragma once

#include "di/DataAssetInstaller.h"

namespace Gameplay::Game {

/// Binds the level list read from content/levels.json as LevelsConfig (named
/// "LevelsInstaller" in scene files). Every scene that needs the list installs it.
class LevelsConfigInstaller : public Di::DataAssetInstaller {
public:
    LevelsConfigInstaller() : DataAssetInstaller("levels.json") {}

protected:
    void InstallFrom(const nlohmann::json& asset, const std::string& source,
                     Di::DiContainer& container) override;
};

} // namespace Gameplay::Game
