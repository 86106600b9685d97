#pragma once

#include "core/Recycler.h"
#include "di/Roles.h"

#include <memory>
#include <utility>

namespace Varnel::Core::Commands {

/// One operation that may finish later (sign-in, a score post...). Created,
/// given its arguments and responders, executed; it disposes itself when it
/// finishes and is not reused.
///
/// Ownership: commands are made with Create() and shared. The creator holds one
/// only for the chain create, SetArgs / AddCallback, Execute; afterwards the
/// callbacks the command handed out (wrapped by WhileRunning) own it, so it is
/// released exactly once, when the last of them is gone, and none of them can
/// run on a released command. A disposed command ignores the callbacks that
/// still arrive for it.
class Command : public Di::IDisposable, public std::enable_shared_from_this<Command> {
public:
    /// Commands are made per game-services event: their memory is recycled.
    template <class T, class... A> static std::shared_ptr<T> Create(A&&... args) {
        return std::allocate_shared<T>(RecyclingAllocator<T>{}, std::forward<A>(args)...);
    }

    ~Command() override = default;
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;

    /// Marks the command running and starts it. The command may finish (and its
    /// responders be called) before Execute returns. Does not check whether it
    /// already runs. Throws std::logic_error if the command was not made by Create().
    void Execute();

    /// Disposes a running command; nobody hears of it. Otherwise does nothing.
    void Terminate();

    /// Stops the command and releases what it holds (the OnDispose chain, which
    /// calls OnReleaseResources). FinishCommand and Terminate call it only while
    /// the command runs; a direct second call releases again.
    void Dispose() final;

    bool IsRunning() const { return _running; }

protected:
    Command() = default;

    virtual void OnStart() = 0;
    /// Called once per Dispose, after the command stopped running.
    virtual void OnReleaseResources() {}

    /// The disposal chain. The base clears the running flag and calls
    /// OnReleaseResources; the generic commands add their steps around it.
    virtual void OnDispose();

    /// Called by a subclass when its work is done: disposes it if still running.
    void FinishCommand();

    /// Wraps a handler for a callback given to the outside (a client, another
    /// command's token). The wrapper owns this command while it exists and
    /// calls the handler only while the command is running.
    template <class F> auto WhileRunning(F handler) {
        return [self = shared_from_this(), handler = std::move(handler)](auto&&... args) {
            std::shared_ptr<Command> keep = self; // in case the caller drops the wrapper during the call
            if (keep->_running)
                handler(std::forward<decltype(args)>(args)...);
        };
    }

private:
    bool _running = false;
};

} // namespace Varnel::Core::Commands
