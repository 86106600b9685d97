#include "engine/render/TextureCache.h"

#include "engine/JsonFile.h"
#include "engine/Paths.h"

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

namespace Engine {

TextureCache& TextureCache::Shared() {
    static auto& cache = *new TextureCache; // like the prefab cache, not torn down at exit
    return cache;
}

std::filesystem::path TextureCache::ArtDir() const {
    return _artDir.empty() ? Paths::ContentDir() / "art" : _artDir;
}

std::filesystem::path TextureCache::FileOf(const std::string& name) const {
    std::filesystem::path relative(name);
    bool escapes = name.empty() || relative.is_absolute() || relative.has_root_name();
    for (const auto& part : relative)
        if (part == "..")
            escapes = true;
    if (escapes)
        throw ContentError("art \"" + name + "\": must be a file name inside " + ArtDir().string() +
                           " (no absolute path, no \"..\")");
    return ArtDir() / relative;
}

std::shared_ptr<const Texture> TextureCache::Load(const std::string& name, float scale) {
    auto key = std::make_pair(name, scale);
    if (auto it = _textures.find(key); it != _textures.end())
        return it->second;
    auto texture = Texture::LoadSvg(FileOf(name), scale);
    _textures.emplace(std::move(key), texture);
    return texture;
}

void TextureCache::Preload(const std::vector<std::string>& names, int threads) {
    std::vector<std::pair<std::string, std::filesystem::path>> work;
    std::set<std::string> seen;
    for (const std::string& name : names) {
        if (_textures.count({name, 1.0f}) || !seen.insert(name).second)
            continue;
        try {
            work.emplace_back(name, FileOf(name));
        } catch (const ContentError&) {
            // Load says what is wrong with the name when the art is asked for.
        }
    }
    std::vector<std::shared_ptr<const Texture>> made(work.size());
    std::atomic<std::size_t> next{0};
    auto worker = [&] {
        for (std::size_t i; (i = next.fetch_add(1)) < work.size();) {
            try {
                made[i] = Texture::LoadSvg(work[i].second);
            } catch (const std::exception&) {
                // Left to Load, which reports it naming the file.
            }
        }
    };
    int helpers = std::clamp(threads, 1, static_cast<int>(std::max<std::size_t>(work.size(), 1))) - 1;
    std::vector<std::thread> pool;
    for (int t = 0; t < helpers; ++t)
        pool.emplace_back(worker);
    worker(); // the calling thread is one of them
    for (std::thread& t : pool)
        t.join();
    // Kept in the order asked, whichever thread finished first.
    for (std::size_t i = 0; i < work.size(); ++i)
        if (made[i])
            _textures.emplace(std::make_pair(work[i].first, 1.0f), std::move(made[i]));
}

} // namespace Engine
