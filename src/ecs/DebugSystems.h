#pragma once

#include "ecs/Systems.h"

#include <iosfwd>
#include <string>
#include <vector>

namespace Ecs {

/// A system list with a display name that, while profiling is on, also measures how long
/// each member's last execute and clean-up took, for inspection tools. Off, it runs like a
/// plain list: reading the clock around every system costs a release frame dearly.
class DebugSystems : public Systems {
public:
    explicit DebugSystems(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    Systems& Add(std::shared_ptr<ISystem> system) override;
    void Execute() override;
    void Cleanup() override;

    /// Milliseconds of the last timed run, by position in the execute / clean-up sub-list
    /// (zeros until profiling is on).
    const std::vector<double>& executeDurations() const { return _executeMs; }
    const std::vector<double>& cleanupDurations() const { return _cleanupMs; }

    /// Turns timing on or off for every list (main thread only; off by default).
    static void SetProfiling(bool on);
    static bool Profiling();
    /// Writes the `count` systems that took the most time in total since profiling began.
    static void ReportSlowest(std::ostream& out, int count);

private:
    std::string _name;
    std::vector<double> _executeMs;
    std::vector<double> _cleanupMs;
};

} // namespace Ecs
