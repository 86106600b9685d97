#include "engine/render/TextureCache.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"

namespace Engine {

TextureCache& TextureCache::Shared() {
    static TextureCache cache;
    return cache;
}

std::filesystem::path TextureCache::ArtDir() const {
    return _artDir.empty() ? Paths::ContentDir() / "art" : _artDir;
}

std::shared_ptr<const Texture> TextureCache::Load(const std::string& name, float scale) {
    auto key = std::make_pair(name, scale);
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second;

    std::filesystem::path relative(name);
    bool escapes = name.empty() || relative.is_absolute() || relative.has_root_name();
    for (const auto& part : relative)
        if (part == "..")
            escapes = true;
    if (escapes)
        throw ContentError("art \"" + name + "\": must be a file name inside " + ArtDir().string() +
                           " (no absolute path, no \"..\")");

    auto texture = Texture::LoadSvg(ArtDir() / relative, scale);
    _textures.emplace(std::move(key), texture);
    return texture;
}

} // namespace Engine
