/*
 * Works out the path to read and a name for error messages, parses the file and passes the
 * document to the derived class's InstallFrom. The path is resolved at install time, not on
 * construction.
 */
#include "di/DataAssetInstaller.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"

namespace Di {

DataAssetInstaller::DataAssetInstaller(std::filesystem::path asset) : _asset(std::move(asset)) {}

void DataAssetInstaller::InstallBindings(DiContainer& container) {
    const std::filesystem::path file = _asset.is_absolute() ? _asset : Engine::Paths::ContentDir() / _asset;
    const std::string source =
        _asset.is_absolute() ? _asset.string() : (std::filesystem::path("content") / _asset).string();
    nlohmann::json document = Engine::ReadJsonFile(file);
    InstallFrom(document, source, container);
}

} // namespace Di
