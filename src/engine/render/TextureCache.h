#pragma once

#include "engine/render/Texture.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

namespace Engine {

/// Art files by name, each rasterised once and kept for the life of the cache.
/// Names are relative to the art folder ("hero_idle.svg", "pads/jump.svg").
/// Main thread only.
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

    std::filesystem::path ArtDir() const;
    std::size_t Size() const { return _textures.size(); }
    void Clear() { _textures.clear(); }

private:
    std::filesystem::path _artDir;
    std::map<std::pair<std::string, float>, std::shared_ptr<const Texture>> _textures;
};

} // namespace Engine
