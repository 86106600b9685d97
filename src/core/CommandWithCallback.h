#pragma once

#include "core/AsyncToken.h"
#include "core/Command.h"

namespace Varnel::Core::Commands {

/// A command whose end is heard by responders. Add them before Execute: the
/// command may finish inside it.
template <class TResponse> class CommandWithCallback : public Command {
public:
    CommandWithCallback& AddCallback(const Responder<TResponse>& responder) {
        _asyncToken.AddResponder(responder);
        return *this;
    }

protected:
    using Command::FinishCommand;

    /// Notifies the responders registered now (result or fault), then disposes
    /// the command if it still runs. After that the token is empty, so a second
    /// finish reaches nobody. An exception from a fault callback propagates
    /// before the disposal.
    void FinishCommand(bool success, const TResponse& response) {
        std::shared_ptr<Command> keep = weak_from_this().lock();
        if (success) {
            _asyncToken.FireResponse(response);
        } else {
            _asyncToken.FireFault(response);
        }
        FinishCommand();
    }

    void OnDispose() override {
        Command::OnDispose();
        _asyncToken.Clear();
    }

    AsyncToken<TResponse> _asyncToken;
};

} // namespace Varnel::Core::Commands
