#pragma once

#include "core/Recycler.h"
#include "core/Responder.h"
#include "engine/Log.h"

#include <algorithm>
#include <exception>
#include <vector>

namespace Varnel::Core {

namespace Commands {
template <class TResponse> class CommandWithCallback;
template <class TArgs, class TResponse> class CommandWithArgsAndCallback;
} // namespace Commands

/// The listeners of one operation that finishes later. The callback commands
/// fire it exactly once when they end. Main thread only.
///
/// @warning Responders cannot be added or removed from inside a callback of the
/// same token: the call is refused with a warning and the list is unchanged.
template <class T> class AsyncToken {
public:
    /// Appends, in order of addition; the same responder may be added twice.
    void AddResponder(const Responder<T>& responder) {
        if (_lockResponders) {
            Engine::Log::Warning("Add responder on fire response");
            return;
        }
        _responders.push_back(responder);
    }

    /// Removes the first occurrence of this responder (identity, see Responder).
    void RemoveResponder(const Responder<T>& responder) {
        if (_lockResponders) {
            Engine::Log::Warning("Remove responder on fire response");
            return;
        }
        auto it = std::find(_responders.begin(), _responders.end(), responder);
        if (it != _responders.end())
            _responders.erase(it);
    }

    /// Removes every responder at once. Allowed while firing: the firing in
    /// progress still reaches the responders it started with.
    void Clear() { _responders.clear(); }

    std::size_t ResponderCount() const { return _responders.size(); }

private:
    // A token lives as long as its command, one event: its lists' memory is recycled.
    using List = std::vector<Responder<T>, RecyclingAllocator<Responder<T>>>;

    template <class> friend class Commands::CommandWithCallback;
    template <class, class> friend class Commands::CommandWithArgsAndCallback;

    /// Calls every Result in order. An exception from one (an empty Result
    /// counts as one) is logged and the next responder is still called.
    void FireResponse(const T& response) {
        Firing firing(*this);
        for (const Responder<T>& responder : firing.snapshot) {
            try {
                responder.Result()(response);
            } catch (const std::exception& e) {
                Engine::Log::Exception(e);
            } catch (...) {
                Engine::Log::Write(Engine::LogLevel::Exception,
                                   "non-standard exception in a result callback");
            }
        }
    }

    /// Calls every Fault in order, skipping responders without one. Exceptions
    /// propagate to the caller (the token is unlocked again on the way out).
    void FireFault(const T& response) {
        Firing firing(*this);
        for (const Responder<T>& responder : firing.snapshot) {
            if (responder.Fault())
                responder.Fault()(response);
        }
    }

    // Locks the token for the duration of a firing and iterates over a copy of
    // the list, so a Clear() from a callback (a command terminated from inside
    // its own result) cannot pull the list out from under the loop. Restores the
    // previous lock state, so a nested firing does not unlock the outer one.
    struct Firing {
        explicit Firing(AsyncToken& token)
            : token(token), snapshot(token._responders), wasLocked(token._lockResponders) {
            token._lockResponders = true;
        }
        ~Firing() { token._lockResponders = wasLocked; }
        Firing(const Firing&) = delete;
        Firing& operator=(const Firing&) = delete;

        AsyncToken& token;
        List snapshot;
        bool wasLocked;
    };

    List _responders;
    bool _lockResponders = false;
};

} // namespace Varnel::Core
