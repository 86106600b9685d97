/*
 * Mirrors preferences held in memory to one file and the generation before it. Opening tries the
 * current file, then the previous one, and sets aside whichever exists but cannot be used. Later
 * changes set _dirty; Save, FlushIfDirty and the destructor all end in Write, which encodes the
 * whole map and hands it to the atomic writer. Write clears _dirty on success alone, so a failed
 * write is tried again with the full contents of that moment.
 */
#include "engine/PreferencesStore.h"

#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/AtomicFile.h"

namespace Engine {
namespace {

constexpr auto RetryDelay = std::chrono::seconds(1);
/// Room in the encode buffer beyond the store as loaded: every spare entry filled, and more.
constexpr std::size_t EncodeHeadroom = 16u << 10;

/// Unreadable: the bytes never arrived (no permission, not a regular file, an I/O error);
/// Damaged: they did and do not decode.
enum class Attempt { Ok, Missing, Unreadable, Damaged };

Attempt TryLoad(const std::filesystem::path& file, const Internal::PreferencesLimits& limits,
                Internal::PreferenceMap& out, std::string& reason) {
    std::string bytes;
    switch (ReadFileLimited(file, limits.maxFileBytes, bytes, reason)) {
    case ReadStatus::Missing:
        return Attempt::Missing;
    case ReadStatus::Failed:
        return Attempt::Unreadable;
    case ReadStatus::Ok:
        break;
    }
    reason = Internal::DecodePreferences(bytes, out, limits);
    return reason.empty() ? Attempt::Ok : Attempt::Damaged;
}

} // namespace

std::filesystem::path PreferencesStore::DefaultFile() {
    return Paths::DataDir() / FileName;
}

PreferencesStore::PreferencesStore(std::filesystem::path file, PreferencesStoreOptions options)
    : _writer(file, file.native() + ".prev"), _options(options) {
    Load();
    if (_options.readOnly)
        return;
    _writer.CreateDirectory();
    // This encoding is not written out; it sizes the buffer. A store of 2000 bytes reserves at
    // least 18384, so later encodes have room to grow.
    Internal::EncodePreferences(Entries(), _encoded);
    _encoded.reserve(_encoded.size() + EncodeHeadroom);
}

PreferencesStore::~PreferencesStore() {
    if (_dirty)
        Write();
}

void PreferencesStore::Load() {
    // Puts a file that cannot serve out of the way (or leaves it, when we may not touch it).
    auto setAside = [this](const std::filesystem::path& file, Attempt attempt, const std::string& reason) {
        std::string problem = "Preferences file " + file.string() +
                              (attempt == Attempt::Unreadable ? " cannot be read (" : " is damaged (") +
                              reason + ")";
        if (_options.readOnly) {
            Log::Warning(problem);
            return;
        }
        std::string error;
        std::filesystem::path moved = MoveAside(file, error);
        if (!moved.empty()) {
            Log::Warning(problem + "; kept as " + moved.string());
        } else {
            Log::Error(problem + " and could not be kept aside (" + error +
                       "); progress will not be saved this run");
            // Stays set for the life of the store: Write then returns false and changes remain in
            // memory, still marked dirty.
            _writeBlocked = true;
        }
    };

    Internal::PreferenceMap entries;
    std::string reason;
    Attempt current = TryLoad(File(), Limits(), entries, reason);
    if (current == Attempt::Ok) {
        _origin = PreferencesOrigin::Current;
        ReplaceEntries(std::move(entries));
        return;
    }
    // Done before any write: a write turns the current file into the previous generation, so a
    // damaged one left in place would push out the good copy.
    if (current == Attempt::Damaged || current == Attempt::Unreadable)
        setAside(File(), current, reason);

    const std::filesystem::path& previous = PreviousFile();
    Attempt before = TryLoad(previous, Limits(), entries, reason);
    if (before == Attempt::Ok) {
        _origin = PreferencesOrigin::Previous;
        ReplaceEntries(std::move(entries));
        Log::Warning("Preferences: loaded the previous generation " + previous.string());
        return;
    }
    if (before == Attempt::Damaged || before == Attempt::Unreadable)
        setAside(previous, before, reason);
    // Both files must be missing for a first start. A missing current file beside a damaged
    // previous one gives EmptyAfterDamage.
    _origin = current == Attempt::Missing && before == Attempt::Missing ? PreferencesOrigin::NewFile
                                                                        : PreferencesOrigin::EmptyAfterDamage;
    if (_origin == PreferencesOrigin::EmptyAfterDamage)
        Log::Warning("Preferences: no readable store left; starting empty");
}

void PreferencesStore::Save() {
    if (_dirty)
        Write();
}

bool PreferencesStore::FlushIfDirty() {
    if (!_dirty)
        return true;
    // After a failure at 10.0 s, calls before 11.0 s return false without encoding or touching the
    // disk. Save and the destructor skip this check.
    if (_failing && std::chrono::steady_clock::now() < _retryAfter)
        return false;
    return Write();
}

bool PreferencesStore::Write() {
    if (_options.readOnly || _writeBlocked)
        return false;
    Internal::EncodePreferences(Entries(), _encoded);
    AtomicWriteResult result;
    // The same limit applies when loading, so a file too large to be read back is not written.
    // Exceeding it takes the same failure path as a disk error.
    if (_encoded.size() > Limits().maxFileBytes)
        result.error = "the store would be " + std::to_string(_encoded.size()) + " bytes, at most " +
                       std::to_string(Limits().maxFileBytes);
    else
        result = _writer.Write(_encoded);

    if (!result.error.empty()) {
        // One error per run of failures: a full disk would otherwise log every second.
        if (!_failing)
            Log::Error("Preferences not saved: " + result.error + "; the previous file is kept");
        _failing = true;
        ++_failedWrites;
        // Counted from the end of the attempt, so a slow failing write still leaves a full second
        // before the next flush tries.
        _retryAfter = std::chrono::steady_clock::now() + RetryDelay;
        return false;
    }
    if (!result.warning.empty())
        Log::Warning("Preferences: " + result.warning);
    if (_failing)
        Log::Info("Preferences saved again after " + std::to_string(_failedWrites) + " failed attempts");
    _failing = false;
    _failedWrites = 0;
    _dirty = false;
    return true;
}

} // namespace Engine
