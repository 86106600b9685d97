#pragma once

#include "di/Installer.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <string>

namespace Di {

/// An installer made from a JSON asset under content/ (the level list, for example).
/// The file is read (size- and depth-capped) each time the installer runs; a derived class
/// turns the parsed document into records and binds them:
///
///     class LevelsConfigInstaller : public Di::DataAssetInstaller {
///     public:
///         LevelsConfigInstaller() : DataAssetInstaller("levels.json") {}
///     protected:
///         void InstallFrom(const nlohmann::json& asset, const std::string& source, Di::DiContainer& c)
///         override {
///             c.Bind<LevelsConfig>().FromInstance(ReadLevelsConfig(asset, source));
///         }
///     };
///
/// Include <nlohmann/json.hpp> only in the derived class's .cpp file.
class DataAssetInstaller : public Installer {
public:
    /// `asset` is relative to the content directory (or absolute).
    explicit DataAssetInstaller(std::filesystem::path asset);

    /// Reads the asset and calls InstallFrom. A missing, oversized or malformed file throws
    /// Engine::ContentError naming the file.
    void InstallBindings(DiContainer& container) final;

    const std::filesystem::path& Asset() const { return _asset; }

protected:
    /// `source` names the file for error messages ("content/levels.json"); errors in the
    /// document should be thrown as Engine::ContentError with it and the field's path.
    virtual void InstallFrom(const nlohmann::json& asset, const std::string& source,
                             DiContainer& container) = 0;

private:
    std::filesystem::path _asset;
};

} // namespace Di
