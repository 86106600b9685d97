/*
 * Sorts systems into one list per step and runs each list front to back. A system of several kinds
 * sits in several lists, which share its ownership. The execute list has a parallel list of
 * collectors, matched by position, that lets a step pass over idle reactive members.
 */
#include "ecs/Systems.h"

#include "ecs/Collector.h"

namespace Ecs {

// A null system fails every cast and so adds nothing.
Systems& Systems::Add(std::shared_ptr<ISystem> system) {
    if (auto s = std::dynamic_pointer_cast<IInitializeSystem>(system))
        _initializeSystems.push_back(std::move(s));
    if (auto s = std::dynamic_pointer_cast<IExecuteSystem>(system)) {
        // The collector is asked for once, here, so a member must keep the same one for as long as
        // it is listed. The two pushes belong together, since Execute pairs the lists by index.
        auto* reactive = dynamic_cast<IReactiveSystem*>(s.get());
        _executeWork.push_back(reactive ? reactive->WorkCollector() : nullptr);
        _executeSystems.push_back(std::move(s));
    }
    if (auto s = std::dynamic_pointer_cast<ICleanupSystem>(system))
        _cleanupSystems.push_back(std::move(s));
    if (auto s = std::dynamic_pointer_cast<ITearDownSystem>(system))
        _tearDownSystems.push_back(std::move(s));
    return *this;
}

void Systems::Initialize() {
    for (auto& s : _initializeSystems)
        s->Initialize();
}

void Systems::Execute() {
    // Most reactive members have nothing gathered in most frames: they cost a test, not a call.
    for (std::size_t i = 0; i < _executeSystems.size(); ++i) {
        // The count is read at the member's turn, so entities gathered through earlier members of
        // the same step still get it called.
        const Collector* work = _executeWork[i];
        if (work && work->count() == 0)
            continue;
        _executeSystems[i]->Execute();
    }
}

void Systems::Cleanup() {
    for (auto& s : _cleanupSystems)
        s->Cleanup();
}

void Systems::TearDown() {
    for (auto& s : _tearDownSystems)
        s->TearDown();
}

// Searching the execute list is enough, because reactive systems and nested lists are both execute
// systems.
void Systems::ActivateReactiveSystems() {
    for (auto& s : _executeSystems) {
        if (auto* r = dynamic_cast<IReactiveSystem*>(s.get()))
            r->Activate();
        if (auto* nested = dynamic_cast<Systems*>(s.get()))
            nested->ActivateReactiveSystems();
    }
}

void Systems::DeactivateReactiveSystems() {
    for (auto& s : _executeSystems) {
        if (auto* r = dynamic_cast<IReactiveSystem*>(s.get()))
            r->Deactivate();
        if (auto* nested = dynamic_cast<Systems*>(s.get()))
            nested->DeactivateReactiveSystems();
    }
}

void Systems::ClearReactiveSystems() {
    for (auto& s : _executeSystems) {
        if (auto* r = dynamic_cast<IReactiveSystem*>(s.get()))
            r->Clear();
        if (auto* nested = dynamic_cast<Systems*>(s.get()))
            nested->ClearReactiveSystems();
    }
}

} // namespace Ecs
