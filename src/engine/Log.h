#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error, Exception };

struct LogEntry {
    LogLevel level;
    std::string message;
};

/// The engine's log. Messages go to stderr (info only when verbose) and to
/// every active capture. Main thread only. One of the runtime's few process-wide
/// services (Time, Input, Log, Settings, Paths).
class Log {
public:
    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Exception(const std::exception& e);
    static void Write(LogLevel level, std::string_view message);

    /// Info messages are printed only when verbose (warnings and errors always).
    static void SetVerbose(bool verbose);
    /// Silences stderr output (captures still receive everything); tests use it.
    static void SetQuiet(bool quiet);

    /// Collects every message written while it lives; captures nest.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        const std::vector<LogEntry>& Entries() const { return _entries; }
        /// Entries of `level` whose message contains `text`.
        int Count(LogLevel level, std::string_view text = {}) const;
        bool Contains(LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
        void Clear() { _entries.clear(); }

    private:
        friend class Log;
        std::vector<LogEntry> _entries;
    };
};

} // namespace Engine
