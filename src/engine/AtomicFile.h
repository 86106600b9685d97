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

/// One file replaced again and again as WriteFileAtomically does it, for a store that
/// writes while the game plays: the temp, previous-copy and directory names are worked
/// out once, and the directory made once, when it is opened, so a write makes no heap
/// call (bar its error texts). Should the directory vanish later, a write makes it again.
class AtomicFile {
public:
    explicit AtomicFile(std::filesystem::path path, std::filesystem::path keepPrevious = {});

    /// Makes the file's directory and its parents if missing; a failure shows at the write.
    void CreateDirectory() const;
    AtomicWriteResult Write(std::string_view bytes) const;

    const std::filesystem::path& Path() const { return _path; }
    const std::filesystem::path& KeepPrevious() const { return _keep; }

private:
    std::filesystem::path _path;
    std::filesystem::path _keep;
    std::filesystem::path _dir;
    std::filesystem::path _temp;        ///< beside _path
    std::filesystem::path _keepStaging; ///< beside _keep
};

enum class ReadStatus { Ok, Missing, Failed };

/// Reads a whole file of at most maxBytes; the size is checked before anything
/// is allocated. On Failed, `error` says why.
ReadStatus ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                           std::string& error);
/// Opens a file for a reader of its own, with ReadFileLimited's checks: a regular file
/// (never blocking on a FIFO or device) of at most maxBytes. Returns the descriptor, which
/// the caller closes, and `size`; or -1 with `status` Missing, or Failed and `error` saying why.
int OpenFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::size_t& size,
                    ReadStatus& status, std::string& error);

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
