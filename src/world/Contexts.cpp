/*
 * Keeps the process-wide holder of contexts, built when first asked for and replaceable through
 * the setter.
 */
#include "world/Contexts.h"

namespace Gameplay::Game::ECS {

namespace {
// A function-local static is initialised on first call, whatever the order of other static
// initialisers.
std::shared_ptr<Contexts>& Shared() {
    static std::shared_ptr<Contexts> shared;
    return shared;
}
} // namespace

const std::shared_ptr<Contexts>& Contexts::sharedHandle() {
    auto& shared = Shared();
    if (!shared)
        shared = std::make_shared<Contexts>();
    return shared;
}

void Contexts::sharedInstance(std::shared_ptr<Contexts> contexts) {
    Shared() = std::move(contexts);
}

void Contexts::Reset() {
    for (Ecs::IContext* context : allContexts())
        context->Reset();
}

} // namespace Gameplay::Game::ECS
