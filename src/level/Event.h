#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace Gameplay::Game::View {

/// A multicast event without arguments (a pad's Clicked, a lever's Switch). Handlers run
/// in subscription order; one may subscribe or unsubscribe handlers, itself included,
/// while it runs (a handler removed during a call that has not run yet does not run).
class Event {
public:
    /// Returns the id for Unsubscribe.
    int Subscribe(std::function<void()> handler) {
        _handlers.push_back({++_nextId, std::move(handler)});
        return _nextId;
    }
    void Unsubscribe(int id) {
        for (auto& h : _handlers)
            if (h.id == id)
                h.id = 0;
        if (_invoking == 0)
            Compact();
    }
    bool HasSubscribers() const {
        for (auto& h : _handlers)
            if (h.id != 0)
                return true;
        return false;
    }
    void Invoke() {
        ++_invoking;
        const std::size_t count = _handlers.size(); // ones added now hear the next call
        for (std::size_t i = 0; i < count; ++i)
            if (_handlers[i].id != 0) {
                auto call = _handlers[i].call; // the vector may grow under it
                call();
            }
        if (--_invoking == 0)
            Compact();
    }

private:
    struct Handler {
        int id;
        std::function<void()> call;
    };
    void Compact() {
        std::erase_if(_handlers, [](const Handler& h) { return h.id == 0; });
    }
    std::vector<Handler> _handlers;
    int _nextId = 0;
    int _invoking = 0;
};

} // namespace Gameplay::Game::View
