#pragma once

#include "ecs/IContexts.h"
#include "world/GameContext.h"
#include "world/InputContext.h"

#include <memory>
#include <vector>

namespace Gameplay::Game::ECS {

/// The holder of the game's contexts. The shared holder lives for the process: every game scene
/// binds the same one, and the game context is emptied when a scene's systems are torn down.
class Contexts : public Ecs::IContexts {
public:
    /// Makes the game context, then the input context.
    Contexts() = default;
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;

    /// The shared holder, made on first use.
    static Contexts& sharedInstance() { return *sharedHandle(); }
    /// The shared holder as a shared pointer (for containers that keep what they bind).
    static const std::shared_ptr<Contexts>& sharedHandle();
    /// Replaces the shared holder (tests); nullptr makes the next read build a new one.
    static void sharedInstance(std::shared_ptr<Contexts> contexts);

    GameContext& game() { return _game; }
    InputContext& input() { return _input; }
    /// [game, input], a new list on every call.
    std::vector<Ecs::IContext*> allContexts() override { return {&_game, &_input}; }

    /// Resets every context, game first: all entities destroyed, creation index back to 0.
    void Reset();

private:
    GameContext _game;
    InputContext _input;
};

} // namespace Gameplay::Game::ECS
