#include "engine/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Engine {
namespace {

FileFault& Fault() {
    static FileFault fault;
    return fault;
}

// The injected error for `call`, or 0 (always 0 outside tests).
int Injected(std::string_view call) {
    return Fault() ? Fault()(call) : 0;
}

std::string Describe(const std::string& what, const std::filesystem::path& path, int err) {
    return what + " " + path.string() + ": " + std::strerror(err);
}

const char* SpecialFileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return "a directory";
    if (S_ISFIFO(mode))
        return "a FIFO";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    if (S_ISSOCK(mode))
        return "a socket";
    return "not a plain file";
}

/// Writes all bytes, retrying on interrupts and short writes.
bool WriteAll(int fd, std::string_view bytes, int& err) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        if (int injected = Injected("write")) {
            err = injected;
            return false;
        }
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            err = errno;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

/// Creates `path` (a temp name of ours) holding `bytes`, synced to disk. Returns an error
/// text or "", and sets `noDir` when the directory it goes in is missing. Whatever had the
/// name goes first and the file is made new: a FIFO left there would block the open, a
/// symlink would send the bytes elsewhere.
std::string WriteSynced(const std::filesystem::path& path, std::string_view bytes, bool* noDir = nullptr) {
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        int err = errno;
        if (noDir)
            *noDir = err == ENOENT;
        return Describe("cannot create", path, err);
    }
    int err = 0;
    bool ok = WriteAll(fd, bytes, err);
    if (ok && (err = Injected("fsync")) != 0)
        ok = false;
    else if (ok && ::fsync(fd) != 0) {
        ok = false;
        err = errno;
    }
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    if (!ok) {
        ::unlink(path.c_str());
        return Describe("cannot write", path, err);
    }
    return {};
}

std::string SyncDirectory(const std::filesystem::path& dir) {
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return Describe("cannot open directory", dir, errno);
    std::string result;
    if (::fsync(fd) != 0 && errno != EINVAL)
        result = Describe("cannot sync directory", dir, errno);
    ::close(fd);
    return result;
}

/// Keeps the current file under `keep`: a hard link made beside it as `staging` and
/// renamed into place, so `keep` is always either its old or its new complete self.
std::string KeepCopy(const std::filesystem::path& path, const std::filesystem::path& keep,
                     const std::filesystem::path& staging) {
    ::unlink(staging.c_str());
    if (::link(path.c_str(), staging.c_str()) != 0) {
        if (errno == ENOENT)
            return {}; // nothing to keep yet
        // A file system without hard links: copy instead.
        std::string bytes, error;
        if (ReadFileLimited(path, std::size_t(1) << 31, bytes, error) != ReadStatus::Ok)
            return error;
        if (std::string e = WriteSynced(staging, bytes); !e.empty())
            return e;
    }
    if (::rename(staging.c_str(), keep.c_str()) != 0) {
        int err = errno;
        ::unlink(staging.c_str());
        return Describe("cannot keep the previous copy as", keep, err);
    }
    return {};
}

std::filesystem::path Beside(const std::filesystem::path& path, const char* suffix) {
    std::filesystem::path p = path;
    p += suffix;
    return p;
}

} // namespace

AtomicFile::AtomicFile(std::filesystem::path path, std::filesystem::path keepPrevious)
    : _path(std::move(path)), _keep(std::move(keepPrevious)), _dir(_path.parent_path()),
      _temp(Beside(_path, ".tmp")),
      _keepStaging(_keep.empty() ? std::filesystem::path() : Beside(_keep, ".tmp")) {}

void AtomicFile::CreateDirectory() const {
    if (_dir.empty())
        return;
    std::error_code ec;
    std::filesystem::create_directories(_dir, ec);
}

AtomicWriteResult AtomicFile::Write(std::string_view bytes) const {
    AtomicWriteResult result;
    bool noDir = false;
    result.error = WriteSynced(_temp, bytes, &noDir);
    if (noDir && !_dir.empty()) {
        // Removed since the file was opened (a player clearing out their data folder).
        CreateDirectory();
        result.error = WriteSynced(_temp, bytes);
    }
    if (!result.error.empty())
        return result;

    if (!_keep.empty())
        result.warning = KeepCopy(_path, _keep, _keepStaging);

    int injected = Injected("rename");
    if (injected != 0 || ::rename(_temp.c_str(), _path.c_str()) != 0) {
        result.error = Describe("cannot replace", _path, injected ? injected : errno);
        ::unlink(_temp.c_str());
        return result;
    }
    if (std::string e = SyncDirectory(_dir); !e.empty() && result.warning.empty())
        result.warning = e;
    return result;
}

AtomicWriteResult WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes,
                                      const std::filesystem::path& keepPrevious) {
    AtomicFile file(path, keepPrevious);
    file.CreateDirectory();
    return file.Write(bytes);
}

int OpenFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::size_t& size,
                    ReadStatus& status, std::string& error) {
    status = ReadStatus::Failed;
    // Non-blocking: opening a FIFO for reading would otherwise wait for a writer forever.
    // Regular files ignore the flag; anything else is refused below before a read.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT)
            status = ReadStatus::Missing;
        else
            error = Describe("cannot open", path, errno);
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        error = Describe("cannot inspect", path, errno);
        ::close(fd);
        return -1;
    }
    if (!S_ISREG(st.st_mode)) {
        error = path.string() + ": not a regular file (" + SpecialFileKind(st.st_mode) + ")";
        ::close(fd);
        return -1;
    }
    if (static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        error =
            path.string() + ": " + std::to_string(st.st_size) + " bytes, at most " + std::to_string(maxBytes);
        ::close(fd);
        return -1;
    }
    status = ReadStatus::Ok;
    size = static_cast<std::size_t>(st.st_size);
    return fd;
}

ReadStatus ReadFileLimited(const std::filesystem::path& path, std::size_t maxBytes, std::string& out,
                           std::string& error) {
    out.clear();
    ReadStatus status{};
    std::size_t size = 0;
    int fd = OpenFileLimited(path, maxBytes, size, status, error);
    if (fd < 0)
        return status;
    out.resize(size);
    std::size_t got = 0;
    while (got < out.size()) {
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error =
                n < 0 ? Describe("cannot read", path, errno) : path.string() + ": changed while being read";
            ::close(fd);
            out.clear();
            return ReadStatus::Failed;
        }
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    return ReadStatus::Ok;
}

void SetFileFaultForTesting(FileFault fault) {
    Fault() = std::move(fault);
}

std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    for (int n = 0; n < 1000; ++n) {
        std::filesystem::path target = path;
        target += std::string(".broken-") + stamp + (n ? "-" + std::to_string(n) : "");
        // link + unlink never replaces an existing file, unlike rename.
        if (::link(path.c_str(), target.c_str()) == 0) {
            ::unlink(path.c_str());
            SyncDirectory(path.parent_path());
            return target;
        }
        if (errno == EEXIST)
            continue;
        if (errno == EPERM || errno == EXDEV || errno == ENOTSUP || errno == EMLINK) {
            // No hard links here (or a directory): rename, after checking the name is free.
            std::error_code ec;
            if (std::filesystem::exists(target, ec))
                continue;
            if (::rename(path.c_str(), target.c_str()) == 0)
                return target;
        }
        error = Describe("cannot move aside", path, errno);
        return {};
    }
    error = path.string() + ": too many damaged copies beside it";
    return {};
}

} // namespace Engine
