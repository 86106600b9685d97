#include "ecs/DebugSystems.h"

#include <chrono>

namespace Ecs {

namespace {
double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}
} // namespace

Systems& DebugSystems::Add(std::shared_ptr<ISystem> system) {
    Systems::Add(std::move(system));
    _executeMs.resize(_executeSystems.size(), 0.0);
    _cleanupMs.resize(_cleanupSystems.size(), 0.0);
    return *this;
}

void DebugSystems::Execute() {
    for (std::size_t i = 0; i < _executeSystems.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        _executeSystems[i]->Execute();
        _executeMs[i] = MillisecondsSince(start);
    }
}

void DebugSystems::Cleanup() {
    for (std::size_t i = 0; i < _cleanupSystems.size(); ++i) {
        const auto start = std::chrono::steady_clock::now();
        _cleanupSystems[i]->Cleanup();
        _cleanupMs[i] = MillisecondsSince(start);
    }
}

} // namespace Ecs
