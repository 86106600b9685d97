#pragma once

// Crash-safe file replacement and careful reading, for every file that keeps the
// player's progress (preferences, device id, game-services profile). POSIX only.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

struct AtomicWriteResult {
    std::string error; ///< empty on success; on failure the old file is untouched
    std::string
        warning; ///< something less than the write itself went wrong (keeping the old copy, syncing the dir)
};

/// Replaces `path` with `bytes` so that a process killed at any instant leaves
/// either the old or the new complete file: a temp file beside it, fsync,
/// rename over the old one, fsync of the directory. With `keepPrevious`, the
/// file being replaced is first kept under that name (atomically too).
AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const std::filesystem::path& keepPrevious = {});

enum class ReadStatus { Ok, Missing, Failed };

/// Reads a whole file of at most maxBytes; the size is checked before anything
/// is allocated. On Failed, `error` says why.
ReadStatus ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                           std::string& error);

/// Renames `path` to "<name>.broken-<UTC yyyymmddThhmmssZ>[-n]" in the same
/// directory, never replacing anything. Returns the new path, or an empty path
/// with `error` set.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error);

/// Fault injection for tests: while set, called before each write, fsync and rename
/// that WriteFileAtomically makes, with the call's name ("write", "fsync", "rename");
/// a nonzero result fails that call with that errno (ENOSPC, EIO). Empty: no faults.
using FileFault = std::function<int(std::string_view call)>;
void SetFileFaultForTesting(FileFault fault);

} // namespace Engine
