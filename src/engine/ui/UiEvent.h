#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace Engine {

/// A multicast callback of the UI widgets (a button's click, press, release).
/// AddListener returns an id for RemoveListener. Re-entrancy: a listener may add or
/// remove listeners (itself included) while the event is being delivered; one removed
/// during delivery is not called afterwards, one added during delivery is first called
/// on the next Invoke.
template <class... Args> class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = int;

    ListenerId AddListener(Listener listener) {
        ListenerId id = _nextId++;
        _slots.push_back(Slot{id, std::move(listener), true});
        return id;
    }
    /// Unknown or already removed ids are ignored.
    void RemoveListener(ListenerId id) {
        for (auto& s : _slots)
            if (s.id == id)
                s.live = false;
        if (_depth == 0)
            Compact();
    }
    void RemoveAllListeners() {
        for (auto& s : _slots)
            s.live = false;
        if (_depth == 0)
            Compact();
    }
    std::size_t ListenerCount() const {
        return static_cast<std::size_t>(
            std::count_if(_slots.begin(), _slots.end(), [](const Slot& s) { return s.live; }));
    }

    void Invoke(Args... args) {
        // Only the listeners present when delivery starts; indices stay valid because
        // slots are only appended or marked dead while delivering.
        std::size_t count = _slots.size();
        ++_depth;
        for (std::size_t i = 0; i < count; ++i) {
            if (!_slots[i].live)
                continue;
            Listener call = _slots[i].listener; // the slot vector may grow under the call
            call(args...);
        }
        if (--_depth == 0)
            Compact();
    }

private:
    struct Slot {
        ListenerId id;
        Listener listener;
        bool live;
    };
    void Compact() {
        std::erase_if(_slots, [](const Slot& s) { return !s.live; });
    }

    std::vector<Slot> _slots;
    ListenerId _nextId = 1;
    int _depth = 0;
};

} // namespace Engine
