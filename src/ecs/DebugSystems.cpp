/*
 * Runs systems in list order and, while profiling is on, times each execute and clean-up. A
 * measurement goes two ways: into the list's own vector, where it overwrites the last one, and
 * into a table of totals shared by every list, from which the report is written. Totals go by
 * class name, so two systems of one class add to the same entry. Neither the switch nor the table
 * has a lock.
 */
#include "ecs/DebugSystems.h"

#include <algorithm>
#include <chrono>
#include <cxxabi.h>
#include <cstdlib>
#include <map>
#include <ostream>
#include <typeinfo>

namespace Ecs {

namespace {
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool& ProfilingFlag() {
    static bool on = false;
    return on;
}

struct Total {
    double ms = 0;
    long runs = 0;
};

std::map<std::string, Total>& Totals() {
    static std::map<std::string, Total> totals;
    return totals;
}

std::string NameOf(const ISystem& system) {
    const char* raw = typeid(system).name();
    int status = 0;
    char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : raw;
    // On success this is a malloc'd buffer, freed once copied; on failure it is null, which free()
    // accepts, and the raw name stands.
    std::free(readable);
    return name;
}

void Record(const ISystem& system, const char* phase, double ms) {
    Total& t = Totals()[NameOf(system) + phase];
    t.ms += ms;
    ++t.runs;
}
} // namespace

Systems& DebugSystems::Add(std::shared_ptr<ISystem> system) {
    Systems::Add(std::move(system));
    // The sub-list sizes are known only after the base has added the system; the timing loops
    // index these vectors without a check.
    _executeMs.resize(_executeSystems.size(), 0.0);
    _cleanupMs.resize(_cleanupSystems.size(), 0.0);
    return *this;
}

void DebugSystems::Execute() {
    if (!ProfilingFlag()) {
        Systems::Execute();
        return;
    }
    for (std::size_t i = 0; i < _executeSystems.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        _executeSystems[i]->Execute();
        _executeMs[i] = MillisecondsSince(start);
        // Comes after the clock is read, so building the name does not count as the system's time.
        Record(*_executeSystems[i], "", _executeMs[i]);
    }
}

void DebugSystems::Cleanup() {
    if (!ProfilingFlag()) {
        Systems::Cleanup();
        return;
    }
    for (std::size_t i = 0; i < _cleanupSystems.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        _cleanupSystems[i]->Cleanup();
        _cleanupMs[i] = MillisecondsSince(start);
        Record(*_cleanupSystems[i], " (clean-up)", _cleanupMs[i]);
    }
}

void DebugSystems::SetProfiling(bool on) {
    ProfilingFlag() = on;
}

bool DebugSystems::Profiling() {
    return ProfilingFlag();
}

void DebugSystems::ReportSlowest(std::ostream& out, int count) {
    std::vector<std::pair<std::string, Total>> all(Totals().begin(), Totals().end());
    std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    out << "slowest systems (total ms, runs, mean us):\n";
    for (int i = 0; i < count && i < static_cast<int>(all.size()); ++i) {
        const auto& [name, t] = all[static_cast<std::size_t>(i)];
        // 12 ms over 4 runs gives a mean of 3000 us.
        out << "  " << t.ms << "  " << t.runs << "  " << (t.runs ? t.ms * 1000 / t.runs : 0) << "  " << name
            << "\n";
    }
}

} // namespace Ecs
