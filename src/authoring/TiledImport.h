#pragma once

// Level authoring in Tiled: a Tiled 1.8 JSON map (.tmj) becomes a level template
// (content/levels/<template>.json). The conventions are in docs/levels.md.

#include <filesystem>
#include <iosfwd>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace Authoring {

/// Converts a parsed map. `source` names the map in errors; `mapDir` is where external
/// tilesets are looked up; prefab names are checked against `prefabDir`. Throws
/// Engine::ContentError naming the map, the layer, the object and the property.
nlohmann::ordered_json ImportTiledMap(const nlohmann::json& map, const std::string& source,
                                      const std::filesystem::path& mapDir,
                                      const std::filesystem::path& prefabDir);

/// Reads MAP and returns the level file's text, as `import-tiled` writes it.
std::string ImportTiledFile(const std::filesystem::path& map, const std::filesystem::path& prefabDir);

/// Level files as the tools write them: short values on one line, the rest indented,
/// so a diff shows which object changed.
std::string FormatLevelJson(const nlohmann::ordered_json& doc);

/// `roach-relay import-tiled MAP OUT`: 0 on success, 2 on a bad map (the reason on err).
int RunImportTiled(const std::filesystem::path& map, const std::filesystem::path& out, std::ostream& err);

} // namespace Authoring
