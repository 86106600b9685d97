/*
 * Ties a collector to its trigger groups and to the context that lists it, and lets go of what it
 * collected. Holds live in `_holds`, one word per entity row, so clearing works on those words and
 * the entity list together.
 */
#include "ecs/Collector.h"

#include "ecs/Group.h"

#include <algorithm>

namespace Ecs {

Collector::Collector(ContextBase& context, std::span<const TriggerOnEvent> triggers) : _context(&context) {
    for (const auto& trigger : triggers)
        _triggers.push_back(Trigger{&context.GetGroupBase(trigger.matcher), trigger.groupEvent});
    context._collectors.push_back(this);
    GrowRows(context._rowCapacity);
    Activate();
}

Collector::~Collector() {
    if (!_context)
        return;
    Deactivate();
    std::erase(_context->_collectors, this);
}

void Collector::Activate() {
    if (!_context)
        return;
    // A separate loop, because two triggers may share a group and removing there later could undo
    // a subscription just added.
    for (const auto& t : _triggers)
        t.group->RemoveCollector(this);
    for (const auto& t : _triggers)
        t.group->AddCollector(this, t.groupEvent);
    _active = true;
}

void Collector::Deactivate() {
    if (!_context)
        return;
    for (const auto& t : _triggers)
        t.group->RemoveCollector(this);
    ClearCollectedEntities();
    _active = false;
}

void Collector::ClearCollectedEntities() {
    // Clears bit 0 only; the run number above it, and so the taker's hold, stays. This precedes
    // Unpark so that Holds already answers false.
    for (Entity* e : _entities)
        _holds[static_cast<std::size_t>(e->_slot)] &= ~Collected;
    if (_context && _context->HasParked())
        for (Entity* e : _entities)
            _context->Unpark(*e);
    _entities.clear();
}

void Collector::LetGoAt(std::size_t i) {
    LetGo(*_entities[i]);
}

void Collector::StartRunsAgain() {
    // After two billion runs: forget the old ones so none looks current.
    for (std::uint32_t& hold : _holds)
        hold &= Collected;
    _run = 1;
}

void Collector::KeepAfter(std::size_t count) {
    _entities.EraseFirst(count);
}

// With the context null, Activate, Deactivate and the destructor return early.
void Collector::Detach() {
    _context = nullptr;
    _triggers.clear();
    _entities.clear();
    _active = false;
}

std::string Collector::ToString() const {
    std::string out = "Collector(";
    for (std::size_t i = 0; i < _triggers.size(); ++i) {
        if (i)
            out += ", ";
        out += _triggers[i].group->ToString();
    }
    return out + ")";
}

} // namespace Ecs
