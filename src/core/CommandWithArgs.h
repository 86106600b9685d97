#pragma once

#include "core/Command.h"

#include <optional>
#include <utility>

namespace Varnel::Core::Commands {

/// A command that takes one argument record. Disposal sets Args to none first.
template <class TArgs> class CommandWithArgs : public Command {
public:
    /// Stores the arguments; returns the command for chaining into Execute().
    CommandWithArgs& SetArgs(TArgs args) {
        Args = std::move(args);
        return *this;
    }

    std::optional<TArgs> Args;

protected:
    void OnDispose() override {
        Args.reset();
        Command::OnDispose();
    }
};

} // namespace Varnel::Core::Commands
