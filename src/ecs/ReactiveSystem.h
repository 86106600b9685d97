#pragma once

#include "ecs/Collector.h"
#include "ecs/IContext.h"
#include "ecs/ISystem.h"

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace Ecs {

/// An execute system that acts on the entities its collector gathered since its last run.
///
/// Each Execute(): the gathered entities that pass Filter() are retained by the system and put
/// in a list, the collector is cleared, and Execute(list) runs when the list is not empty; the
/// entities are released afterwards (also when Execute(list) throws). The list is reused, so a
/// run allocates nothing once it has reached its working size.
template <class TEntity> class ReactiveSystem : public IReactiveSystem {
public:
    void Execute() final {
        Collector& collector = *_collector;
        const auto count = static_cast<std::size_t>(collector.count());
        if (count == 0)
            return;
        const std::uint32_t mark = collector.BeginRun();
        struct EndRun {
            Collector& collector;
            ~EndRun() { collector.EndRun(); } // lets go of every entity of the list at once
        } end{collector};
        // Each gathered entity passes from the collector's hold to the system's, or is let go,
        // in one pass; the collector then drops them. An entity collected again while Filter
        // runs (even one already passed) stays collected for the next run. The list is given
        // the length of the collected list first, so the pass writes in place; it keeps its
        // length between runs (what it holds then means nothing), so a steady count of
        // entities, every one passing Filter, costs neither clearing nor resizing.
        if (_buffer.size() != count) [[unlikely]]
            _buffer.resize(count);
        // Only this class touches the list, so its start can be read again afterwards rather
        // than kept in a register through the pass.
        TEntity** out = _buffer.data();
        std::size_t i = 0;
        try {
            for (; i < count; ++i) {
                const auto [entity, row] = collector.Unmark(i);
                auto* e = static_cast<TEntity*>(entity);
                if (Filter(e)) {
                    collector.Take(row, mark);
                    *out++ = e;
                } else {
                    collector.LetGo(*e);
                }
            }
        } catch (...) {
            // Filter threw at entity i (already unmarked): it and the rest are still the
            // collector's, to let go; those passed before are the system's until the run ends.
            KeepFirst(static_cast<std::size_t>(out - _buffer.data()));
            collector.LetGoAt(i);
            while (++i < count)
                collector.LetGo(*collector.Unmark(i).entity);
            collector.DropFirst(count);
            throw;
        }
        const auto kept = static_cast<std::size_t>(out - _buffer.data());
        if (kept != count) [[unlikely]]
            KeepFirst(kept);
        collector.DropFirst(count);
        if (kept != 0)
            Execute(_buffer);
    }

    void Activate() override { _collector->Activate(); }
    void Deactivate() override { _collector->Deactivate(); }
    void Clear() override { _collector->ClearCollectedEntities(); }
    const Collector* WorkCollector() const override { return _collector.get(); }

    const Collector& collector() const { return *_collector; }
    std::string ToString() const { return "ReactiveSystem(" + _collector->ToString() + ")"; }

protected:
    ReactiveSystem(IContext& context, std::initializer_list<TriggerOnEvent> triggers)
        : ReactiveSystem(context.CreateCollector(triggers)) {}
    ReactiveSystem(IContext& context, const Matcher& matcher)
        : ReactiveSystem(context.CreateCollector(matcher)) {}
    explicit ReactiveSystem(std::unique_ptr<Collector> collector) : _collector(std::move(collector)) {
        _collector->SetTaker(this);
        // Room for a run of a few entities, so a system's first run in play (the first jump)
        // takes nothing from the heap.
        _buffer.reserve(16);
    }

    virtual bool Filter(TEntity* entity) = 0;
    virtual void Execute(std::vector<TEntity*>& entities) = 0;

private:
    /// Shortens the list (never lengthens it).
    void KeepFirst(std::size_t kept) {
        _buffer.erase(_buffer.begin() + static_cast<std::ptrdiff_t>(kept), _buffer.end());
    }

    std::unique_ptr<Collector> _collector;
    std::vector<TEntity*> _buffer;
};

} // namespace Ecs
