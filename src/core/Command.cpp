#include "core/Command.h"

#include <stdexcept>

namespace Varnel::Core::Commands {

// Each entry point holds its own reference while it runs: finishing can drop
// the last outside reference (a responder that captured the command, cleared by
// the disposal), and the command must not be destroyed under its own frames.

void Command::Execute() {
    std::shared_ptr<Command> keep = weak_from_this().lock();
    if (!keep) {
        throw std::logic_error(
            "Command::Execute: the command is not shared; make it with Command::Create<T>(...) so it can "
            "outlive the caller until its callbacks arrive");
    }
    _running = true;
    OnStart();
}

void Command::Terminate() {
    std::shared_ptr<Command> keep = weak_from_this().lock();
    if (_running)
        Dispose();
}

void Command::FinishCommand() {
    std::shared_ptr<Command> keep = weak_from_this().lock();
    if (_running)
        Dispose();
}

void Command::Dispose() {
    std::shared_ptr<Command> keep = weak_from_this().lock();
    OnDispose();
}

void Command::OnDispose() {
    _running = false;
    OnReleaseResources();
}

} // namespace Varnel::Core::Commands
