// Tiled maps (.tmj) turned into level templates by `import-tiled`: any map converts or
// is refused with a ContentError naming the map, and what converts formats.
#include "FuzzSupport.h"

#include "authoring/TiledImport.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Fuzz::Quiet();
    // The importer only checks which prefab names exist: stand-ins for the seed map's.
    static const std::filesystem::path mapDir = [] {
        for (const char* name : {"Saw", "Lever", "Door", "Platform", "Hero"})
            Fuzz::ScratchFile("{}", std::string(name) + ".json");
        return Fuzz::ScratchFile("", "unused").parent_path();
    }();
    Fuzz::Refusable([&] {
        nlohmann::json map = Engine::ParseJson(Fuzz::Text(data, size), "fuzz.tmj");
        auto level = Authoring::ImportTiledMap(map, "fuzz.tmj", mapDir, mapDir);
        (void)Authoring::FormatLevelJson(level);
    });
    return 0;
}
