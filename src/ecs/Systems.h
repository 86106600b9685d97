#pragma once

#include "ecs/ISystem.h"

#include <memory>
#include <vector>

namespace Ecs {

/// An ordered list of systems, itself a system of all four kinds. Add() sorts a system into the
/// initialise, execute, clean-up and tear-down sub-lists by the kinds it implements; each step
/// runs its sub-list in the order of Add(). A nested list takes part in every step.
///
/// An exception thrown by a member ends the step: the members after it do not run.
class Systems : public IInitializeSystem,
                public IExecuteSystem,
                public ICleanupSystem,
                public ITearDownSystem {
public:
    Systems() = default;
    Systems(const Systems&) = delete;
    Systems& operator=(const Systems&) = delete;

    virtual Systems& Add(std::shared_ptr<ISystem> system);

    void Initialize() override;
    void Execute() override;
    void Cleanup() override;
    void TearDown() override;

    /// Applied to every reactive member, also inside nested lists.
    void ActivateReactiveSystems();
    void DeactivateReactiveSystems();
    void ClearReactiveSystems();

    int initializeSystemsCount() const { return static_cast<int>(_initializeSystems.size()); }
    int executeSystemsCount() const { return static_cast<int>(_executeSystems.size()); }
    int cleanupSystemsCount() const { return static_cast<int>(_cleanupSystems.size()); }
    int tearDownSystemsCount() const { return static_cast<int>(_tearDownSystems.size()); }

protected:
    std::vector<std::shared_ptr<IInitializeSystem>> _initializeSystems;
    std::vector<std::shared_ptr<IExecuteSystem>> _executeSystems;
    // Beside each execute member, the collector that tells it has nothing to do, or nullptr.
    std::vector<const Collector*> _executeWork;
    std::vector<std::shared_ptr<ICleanupSystem>> _cleanupSystems;
    std::vector<std::shared_ptr<ITearDownSystem>> _tearDownSystems;
};

} // namespace Ecs
