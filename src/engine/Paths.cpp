#include "engine/Paths.h"

#include <SDL.h>

#include <cstdlib>

namespace Engine {
namespace {
std::filesystem::path& ContentOverride() {
    static std::filesystem::path dir;
    return dir;
}
std::filesystem::path& DataOverride() {
    static std::filesystem::path dir;
    return dir;
}
} // namespace

std::filesystem::path Paths::ContentDir() {
    if (!ContentOverride().empty())
        return ContentOverride();
    if (const char* env = std::getenv("ROACH_CONTENT_DIR"); env && *env)
        return env;
    return std::filesystem::path(ROACH_SOURCE_DIR) / "content";
}

void Paths::SetContentDir(std::filesystem::path dir) {
    ContentOverride() = std::move(dir);
}

std::filesystem::path Paths::DataDir() {
    std::filesystem::path& dir = DataOverride();
    if (dir.empty()) {
        if (char* pref = SDL_GetPrefPath("Varnel", "RoachRelay")) {
            dir = pref;
            SDL_free(pref);
        } else {
            dir = std::filesystem::current_path() / "data";
        }
    }
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    return dir;
}

void Paths::SetDataDir(std::filesystem::path dir) {
    DataOverride() = std::move(dir);
}

} // namespace Engine
