#pragma once

#include "engine/AtomicFile.h"
#include "engine/MemoryPreferences.h"

#include <chrono>
#include <filesystem>

namespace Engine {

/// Where the contents of a store came from when it was opened.
enum class PreferencesOrigin {
    NewFile,          ///< no file yet: a first start
    Current,          ///< the store file
    Previous,         ///< the store file was missing or damaged; the generation before it was used
    EmptyAfterDamage, ///< the store file (and the one before) was damaged: started empty, damaged files kept
};

struct PreferencesStoreOptions {
    /// Never writes, renames or creates anything (inspection tools).
    bool readOnly = false;
};

/// The engine's preferences store: one file in the user data dir.
///
/// Writing replaces the file atomically (temp file, fsync, rename, fsync of the
/// directory) and keeps the replaced file beside it as the previous generation,
/// so a process killed at any instant leaves a complete store. A damaged file is
/// renamed aside with a timestamp (never deleted), a warning is logged and the
/// previous generation, or nothing, is loaded. A failed write is logged and
/// leaves the old file in place; the changes stay pending and are tried again.
///
/// Changes are kept in memory until Save() or FlushIfDirty(). Main thread only. The file's
/// names and its directory are made when the store opens, and the encoded bytes go into a
/// buffer kept with room: a write in play makes no heap call.
class PreferencesStore final : public MemoryPreferences {
public:
    static constexpr const char* FileName = "preferences.dat";

    /// Paths::DataDir() / FileName.
    static std::filesystem::path DefaultFile();

    PreferencesStore() : PreferencesStore(DefaultFile()) {}
    explicit PreferencesStore(std::filesystem::path file, PreferencesStoreOptions options = {});
    /// Flushes pending changes (quitting).
    ~PreferencesStore() override;
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;

    /// Writes pending changes now, even right after a failed write.
    void Save() override;

    /// Writes pending changes, if any. The frame loop calls this at the end of
    /// every frame, on quit and when the window loses focus; after a failed
    /// write it waits a second before trying again. Returns false while changes
    /// could not be written.
    bool FlushIfDirty();

    bool IsDirty() const { return _dirty; }
    PreferencesOrigin Origin() const { return _origin; }
    const std::filesystem::path& File() const { return _writer.Path(); }
    /// The generation before the current file.
    const std::filesystem::path& PreviousFile() const { return _writer.KeepPrevious(); }

private:
    void OnChanged() override { _dirty = true; }
    void Load();
    bool Write();

    AtomicFile _writer;
    PreferencesStoreOptions _options;
    std::string _encoded;
    PreferencesOrigin _origin = PreferencesOrigin::NewFile;
    bool _dirty = false;
    bool _writeBlocked = false; ///< a damaged file could not be moved aside: never overwrite it
    bool _failing = false;
    int _failedWrites = 0;
    std::chrono::steady_clock::time_point _retryAfter{};
};

} // namespace Engine
