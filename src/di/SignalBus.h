#pragma once

#include "di/TypeName.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Di {

/// Signals of one scene: plain records (DeathSignal, WinSignal, ...) declared by the scene's
/// installers and delivered synchronously, in subscription order.
///
///     bus.DeclareSignal<WinSignal>();
///     auto token = bus.Subscribe<WinSignal>([this](const WinSignal& s) { OnWin(s); });
///     bus.Fire(WinSignal{level, time, seconds});   // every handler has run when this returns
///     bus.Unsubscribe(token);
///
/// Re-entrancy: a handler may unsubscribe itself or any other handler (a removed handler
/// that has not run yet in this delivery does not run), subscribe new ones (they first hear
/// the next Fire) and fire signals. An exception from a handler propagates out of Fire and
/// the handlers after it do not run. Subscribers must unsubscribe before the bus is
/// destroyed (the scene's container outlives the scene's objects). Main thread only.
class SignalBus {
public:
    /// Names one subscription; default-constructed it names none.
    struct Token {
        std::uint64_t id = 0;
        explicit operator bool() const { return id != 0; }
        bool operator==(const Token&) const = default;
    };

    template <class T> void DeclareSignal() { DeclareErased(typeid(T)); }
    template <class T> bool IsDeclared() const { return _signals.count(std::type_index(typeid(T))) > 0; }

    /// Throws std::logic_error when T was not declared.
    template <class T> Token Subscribe(std::function<void(const T&)> handler) {
        if (!handler)
            throw std::invalid_argument("SignalBus: empty handler for " + TypeName<T>());
        return SubscribeErased(typeid(T),
                               [h = std::move(handler)](const void* s) { h(*static_cast<const T*>(s)); });
    }
    template <class T> Token Subscribe(std::function<void()> handler) {
        if (!handler)
            throw std::invalid_argument("SignalBus: empty handler for " + TypeName<T>());
        return SubscribeErased(typeid(T), [h = std::move(handler)](const void*) { h(); });
    }

    /// Removes the subscription; false when it was already removed (or never existed).
    bool Unsubscribe(Token token);

    /// Calls every current subscriber of T. Throws std::logic_error when T was not declared.
    template <class T> void Fire(const T& signal) { FireErased(typeid(T), &signal); }

    template <class T> int SubscriberCount() const { return CountErased(typeid(T)); }

private:
    struct Handler {
        std::uint64_t id;
        std::function<void(const void*)> call;
        bool removed = false;
    };
    struct Signal {
        std::vector<std::shared_ptr<Handler>> handlers;
        int firing = 0;
        bool hasRemoved = false;
    };

    void DeclareErased(const std::type_info& type);
    Token SubscribeErased(const std::type_info& type, std::function<void(const void*)> call);
    void FireErased(const std::type_info& type, const void* signal);
    int CountErased(const std::type_info& type) const;
    Signal& Declared(const std::type_info& type, const char* action);
    static void Compact(Signal& s);

    std::unordered_map<std::type_index, Signal> _signals;
    std::unordered_map<std::uint64_t, std::type_index> _tokens;
    std::uint64_t _nextId = 1;
};

} // namespace Di
