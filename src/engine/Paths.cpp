/*
 * Works out which folders the game reads from and writes to, trying the most explicit source first
 * and a built-in fallback last. For content and audio, the override and the environment are
 * consulted on each call, while the search around the executable is done once and kept in function
 * statics. The data folder has one slot, filled either by SetDataDir or by the first DataDir call,
 * so SetDataDir has to come before any use that should follow it.
 */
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

#ifndef ROACH_DATA_FROM_BIN
// Relative to the program's folder: with the default, /usr/bin gives
// /usr/share/roach-relay/content once normalized.
#define ROACH_DATA_FROM_BIN "../share/roach-relay"
#endif

/// The folder of the running program; empty when it cannot be told.
const std::filesystem::path& ProgramDir() {
    static const std::filesystem::path dir = [] {
        std::error_code ec;
        std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (!ec)
            return exe.parent_path();
        std::filesystem::path base;
        if (char* p = SDL_GetBasePath()) {
            base = p;
            SDL_free(p);
        }
        return base;
    }();
    return dir;
}

} // namespace

std::filesystem::path Paths::ProgramFolder(const std::filesystem::path& programDir, std::string_view name) {
    // An empty folder would turn the candidates into relative paths, and a "content" in the
    // current directory would match.
    if (programDir.empty())
        return {};
    std::error_code ec;
    for (const std::filesystem::path& dir :
         {programDir / name, (programDir / ROACH_DATA_FROM_BIN / name).lexically_normal()})
        if (std::filesystem::is_directory(dir, ec))
            return dir;
    return {};
}

std::filesystem::path Paths::ContentDir() {
    if (!ContentOverride().empty())
        return ContentOverride();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("ROACH_CONTENT_DIR"); env && *env)
        return env;
    static const std::filesystem::path found = [] {
        std::filesystem::path dir = ProgramFolder(ProgramDir(), "content");
        return dir.empty() ? std::filesystem::path(ROACH_SOURCE_DIR) / "content" : dir;
    }();
    return found;
}

std::filesystem::path Paths::AudioDir() {
    if (const char* env = std::getenv("ROACH_AUDIO_DIR"); env && *env)
        return env;
    // Found once: without the ROACH_AUDIO_DIR macro, a fallback under ContentDir is fixed here,
    // and a later SetContentDir does not move it.
    static const std::filesystem::path found = [] {
        std::filesystem::path dir = ProgramFolder(ProgramDir(), "audio");
#ifdef ROACH_AUDIO_DIR
        return dir.empty() ? std::filesystem::path(ROACH_AUDIO_DIR) : dir;
#else
        return dir.empty() ? ContentDir() / "audio" : dir;
#endif
    }();
    return found;
}

void Paths::SetContentDir(std::filesystem::path dir) {
    ContentOverride() = std::move(dir);
}

std::filesystem::path Paths::DataDir() {
    // A reference to the slot, so the path chosen below is remembered for later calls.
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
    // Errors are dropped here; PrepareDataDir is the call that reports them.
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
    // O_EXCL refuses an existing file, so the probe cannot truncate anything, and the process id
    // keeps two running copies apart.
    int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return "cannot write in " + dir.string() + ": " + std::strerror(errno);
    ::close(fd);
    ::unlink(probe.c_str());
    return {};
}

} // namespace Engine
