/*
 * Keeps an ordered list of type-erased handlers for each declared signal type and delivers a
 * signal by walking that list. A second map leads from a token's id to its signal type, so
 * Unsubscribe needs only the token. Removal takes two steps: the handler is flagged at once, then
 * Compact erases it when no delivery of that signal is running.
 */
#include "di/SignalBus.h"

#include <algorithm>

namespace Di {

// Declaring a type again keeps its entry, subscribers included.
void SignalBus::DeclareErased(const std::type_info& type) {
    _signals.try_emplace(std::type_index(type));
}

SignalBus::Signal& SignalBus::Declared(const std::type_info& type, const char* action) {
    auto it = _signals.find(std::type_index(type));
    if (it == _signals.end())
        throw std::logic_error("SignalBus: " + std::string(action) + " signal '" + TypeName(type) +
                               "', which was never declared. Declare it in the scene's installer: "
                               "DeclareSignal<" +
                               TypeName(type) + ">().");
    return it->second;
}

SignalBus::Token SignalBus::SubscribeErased(const std::type_info& type,
                                            std::function<void(const void*)> call) {
    Signal& s = Declared(type, "subscribing to");
    Token token{_nextId++};
    s.handlers.push_back(std::make_shared<Handler>(Handler{token.id, std::move(call)}));
    _tokens.emplace(token.id, std::type_index(type));
    return token;
}

bool SignalBus::Unsubscribe(Token token) {
    auto t = _tokens.find(token.id);
    if (t == _tokens.end())
        return false;
    Signal& s = _signals.at(t->second);
    // Erased only after `t->second` has been read, since erasing invalidates `t`.
    _tokens.erase(t);
    for (auto& h : s.handlers)
        if (h->id == token.id)
            h->removed = true;
    s.hasRemoved = true;
    // During delivery the list stays as it is (the delivery walks it by index).
    if (s.firing == 0)
        Compact(s);
    return true;
}

void SignalBus::Compact(Signal& s) {
    if (!s.hasRemoved)
        return;
    std::erase_if(s.handlers, [](const std::shared_ptr<Handler>& h) { return h->removed; });
    s.hasRemoved = false;
}

void SignalBus::FireErased(const std::type_info& type, const void* signal) {
    Signal& s = Declared(type, "firing");
    // A count rather than a flag, because a handler may fire the same signal: the count goes 1, 2,
    // back to 1 without compacting, then 0, where the list is compacted. Being a destructor, the
    // decrement also happens when a handler throws.
    struct Depth {
        Signal& s;
        explicit Depth(Signal& sig) : s(sig) { ++s.firing; }
        ~Depth() {
            if (--s.firing == 0)
                Compact(s);
        }
    } depth(s);
    // Handlers added during this delivery sit past `count`: they hear the next Fire.
    const std::size_t count = s.handlers.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A handler that subscribes another can make the vector reallocate, so the loop holds its
        // own pointer, not a reference into the list.
        std::shared_ptr<Handler> h = s.handlers[i]; // kept alive while it runs
        if (!h->removed)
            h->call(signal);
    }
}

int SignalBus::CountErased(const std::type_info& type) const {
    auto it = _signals.find(std::type_index(type));
    if (it == _signals.end())
        return 0;
    return static_cast<int>(std::count_if(it->second.handlers.begin(), it->second.handlers.end(),
                                          [](const auto& h) { return !h->removed; }));
}

} // namespace Di
