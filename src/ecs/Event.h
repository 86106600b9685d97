#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace Ecs {

/// The number of handlers of several events together (ShareCountWith), so their owner can tell
/// with one test whether anyone listens to any of them. `changed(owner, any)` hears when the
/// count leaves or comes back to zero.
struct HandlerTally {
    int count = 0;
    void (*changed)(void* owner, bool any) = nullptr;
    void* owner = nullptr;

    void Add(int delta) {
        const bool before = count != 0;
        count += delta;
        if (changed && before != (count != 0))
            changed(owner, count != 0);
    }
};

/// A multicast callback list, invoked in subscription order.
///
/// Re-entrancy: a handler may add or remove handlers (itself included) and may invoke the same
/// event again. A handler added during an invocation first runs on the next invocation; a handler
/// removed during an invocation no longer runs in it. Storage is reused, so invoking allocates
/// nothing.
template <class... Args> class Event {
public:
    using Handler = std::function<void(Args...)>;
    /// Identifies one subscription; 0 is never returned.
    using Token = std::uint64_t;

    Token Add(Handler handler) {
        const Token token = ++_lastToken;
        (_invoking ? _pending : _handlers).push_back(Entry{token, std::move(handler)});
        AddToCount(+1);
        return token;
    }

    /// Returns whether the subscription existed.
    bool Remove(Token token) {
        for (auto* list : {&_handlers, &_pending}) {
            for (auto& entry : *list) {
                if (entry.token == token) {
                    entry.token = 0;
                    AddToCount(-1);
                    _dirty = true;
                    if (!_invoking)
                        Compact();
                    return true;
                }
            }
        }
        return false;
    }

    void Clear() {
        for (auto& entry : _handlers)
            entry.token = 0;
        _pending.clear();
        AddToCount(-_live);
        _dirty = true;
        if (!_invoking)
            Compact();
    }

    bool Empty() const { return _live == 0; }
    bool HasHandlers() const { return _live != 0; }
    int Count() const { return _live; }

    /// Also keeps `*tally` up to date with this event's number of handlers.
    void ShareCountWith(HandlerTally* tally) {
        _tally = tally;
        if (_tally && _live != 0)
            _tally->Add(_live);
    }

    /// Cheap when nobody listens: the common case on the replacement path.
    void Invoke(Args... args) {
        if (!_handlers.empty())
            InvokeHandlers(args...);
    }

private:
    struct Entry {
        Token token;
        Handler handler;
    };

    [[gnu::noinline]] void InvokeHandlers(Args... args) {
        ++_invoking;
        struct Guard {
            Event& event;
            ~Guard() {
                if (--event._invoking == 0)
                    event.Compact();
            }
        } guard{*this};
        // _handlers does not grow while invoking (additions go to _pending), so the entries
        // and the callables inside them stay where they are.
        const std::size_t count = _handlers.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (_handlers[i].token != 0)
                _handlers[i].handler(args...);
        }
    }

    void AddToCount(int delta) {
        _live += delta;
        if (_tally && delta != 0)
            _tally->Add(delta);
    }

    void Compact() {
        if (_dirty) {
            std::erase_if(_handlers, [](const Entry& e) { return e.token == 0; });
            std::erase_if(_pending, [](const Entry& e) { return e.token == 0; });
            _dirty = false;
        }
        if (!_pending.empty()) {
            for (auto& entry : _pending)
                _handlers.push_back(std::move(entry));
            _pending.clear();
        }
    }

    std::vector<Entry> _handlers;
    std::vector<Entry> _pending;
    Token _lastToken = 0;
    int _live = 0;
    HandlerTally* _tally = nullptr;
    int _invoking = 0;
    bool _dirty = false;
};

} // namespace Ecs
