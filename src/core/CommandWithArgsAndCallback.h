#pragma once

#include "core/AsyncToken.h"
#include "core/CommandWithArgs.h"

namespace Varnel::Core::Commands {

/// A command with an argument record and responders; see CommandWithArgs and
/// CommandWithCallback. Disposal: Args none, the running flag and resources,
/// then the responders.
template <class TArgs, class TResponse> class CommandWithArgsAndCallback : public CommandWithArgs<TArgs> {
public:
    CommandWithArgsAndCallback& AddCallback(const Responder<TResponse>& responder) {
        _asyncToken.AddResponder(responder);
        return *this;
    }

protected:
    using Command::FinishCommand;

    void FinishCommand(bool success, const TResponse& response) {
        std::shared_ptr<Command> keep = this->weak_from_this().lock();
        if (success) {
            _asyncToken.FireResponse(response);
        } else {
            _asyncToken.FireFault(response);
        }
        FinishCommand();
    }

    void OnDispose() override {
        CommandWithArgs<TArgs>::OnDispose();
        _asyncToken.Clear();
    }

    AsyncToken<TResponse> _asyncToken;
};

} // namespace Varnel::Core::Commands
