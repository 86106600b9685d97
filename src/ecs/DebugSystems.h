#pragma once

#include "ecs/Systems.h"

#include <string>
#include <vector>

namespace Ecs {

/// A system list with a display name that also measures how long each member's last execute and
/// clean-up took, for inspection tools.
class DebugSystems : public Systems {
public:
    explicit DebugSystems(std::string name) : _name(std::move(name)) {}

    const std::string& name() const { return _name; }

    Systems& Add(std::shared_ptr<ISystem> system) override;
    void Execute() override;
    void Cleanup() override;

    /// Milliseconds of the last run, by position in the execute / clean-up sub-list.
    const std::vector<double>& executeDurations() const { return _executeMs; }
    const std::vector<double>& cleanupDurations() const { return _cleanupMs; }

private:
    std::string _name;
    std::vector<double> _executeMs;
    std::vector<double> _cleanupMs;
};

} // namespace Ecs
