#include "engine/Paths.h"

#include <SDL.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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

std::string Paths::PrepareDataDir() {
    std::filesystem::path dir = DataDir();
    std::error_code ec;
    auto status = std::filesystem::status(dir, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_directory(status))
        return dir.string() + " is not a directory";
    if (!std::filesystem::exists(status)) {
        std::filesystem::create_directories(dir, ec);
        if (ec)
            return "cannot create " + dir.string() + ": " + ec.message();
    }
    // Permissions alone do not tell (read-only mounts, ACLs, root): try a file.
    std::filesystem::path probe = dir / (".write-test-" + std::to_string(::getpid()));
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot write in " + dir.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

} // namespace Engine
