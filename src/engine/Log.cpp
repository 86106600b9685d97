/*
 * Delivers each message to the live captures and then, if the flags allow it, to stderr. The
 * per-level calls all pass through Write, which shares one state object with the setters and the
 * captures; a capture is listed there from construction to destruction.
 */
#include "engine/Log.h"

#include <algorithm>
#include <cstdio>

namespace Engine {
namespace {

struct LogState {
    bool verbose = false;
    bool quiet = false;
    std::vector<Log::Capture*> captures;
};

// Built on first call, so code logging during static initialisation still finds it constructed.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    case LogLevel::Exception:
        return "exception";
    }
    return "log";
}

} // namespace

void Log::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    for (Capture* c : s.captures)
        c->_entries.push_back({level, std::string(message)});
    if (s.quiet || (level == LogLevel::Info && !s.verbose))
        return;
    // A string_view need not end in a null byte, so the length is passed as the precision, which
    // printf requires to be an int.
    std::fprintf(stderr, "[%s] %.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}
void Log::Exception(const std::exception& e) {
    Write(LogLevel::Exception, e.what());
}
void Log::SetVerbose(bool verbose) {
    State().verbose = verbose;
}
void Log::SetQuiet(bool quiet) {
    State().quiet = quiet;
}

Log::Capture::Capture() {
    State().captures.push_back(this);
}

Log::Capture::~Capture() {
    auto& c = State().captures;
    // Removal is by address, so captures may end in any order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

int Log::Capture::Count(LogLevel level, std::string_view text) const {
    return static_cast<int>(std::count_if(_entries.begin(), _entries.end(), [&](const LogEntry& e) {
        // Empty text is found at position 0 of every message, so the default counts by level
        // alone.
        return e.level == level && e.message.find(text) != std::string::npos;
    }));
}

} // namespace Engine
