#pragma once

#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Engine {

/// Art files by name, each rasterised once and kept for the life of the cache.
/// Names are relative to the art folder ("hero_idle.svg", "pads/jump.svg").
/// Main thread only (Preload runs its own helpers and waits for them).
class TextureCache {
public:
    /// Art folder defaults to Paths::ContentDir() / "art", resolved on first load.
    TextureCache() = default;
    explicit TextureCache(std::filesystem::path artDir) : _artDir(std::move(artDir)) {}

    /// The cache content loading uses (sprites named in scene and prefab files).
    /// Holds immutable pixels only; tests may Clear() it.
    static TextureCache& Shared();

    /// The texture of `name` at `scale`; rasterised on the first request. Throws
    /// ContentError naming the file when the name leaves the art folder (absolute, or
    /// with ".."), or the file is missing or not usable SVG.
    std::shared_ptr<const Texture> Load(const std::string& name, float scale = 1);

    /// Rasterises the art of these names that is not loaded yet, on up to `threads`
    /// threads at once (each with SVG and cairo objects of its own), so that the Loads
    /// that follow find it ready. The pixels are those Load would make. Names Load would
    /// refuse, and art that fails, are skipped here: Load reports them as it always does.
    void Preload(const std::vector<std::string>& names, int threads = 4);

    std::filesystem::path ArtDir() const;
    std::size_t Size() const { return _textures.size(); }
    void Clear() { _textures.clear(); }

private:
    /// The art file of `name`; throws ContentError when the name leaves the art folder.
    std::filesystem::path FileOf(const std::string& name) const;

    std::filesystem::path _artDir;
    std::map<std::pair<std::string, float>, std::shared_ptr<const Texture>> _textures;
};

} // namespace Engine
