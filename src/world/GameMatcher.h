#pragma once

#include "ecs/Matcher.h"
#include "world/GameComponentsTable.h"

#include <initializer_list>

namespace Gameplay::Game::ECS {

/// One matcher per game component (all of that one index), built on first use with the
/// component names attached and then kept: every call returns the same object. The combinators
/// forward to the framework.
class GameMatcher {
public:
#define ROACH_MATCHER(kind, Name, ...) static const Ecs::Matcher& Name();
    ROACH_GAME_COMPONENTS(ROACH_MATCHER, ROACH_MATCHER, ROACH_MATCHER, ROACH_MATCHER)
#undef ROACH_MATCHER

    static Ecs::Matcher AllOf(std::initializer_list<int> indices);
    static Ecs::Matcher AllOf(std::initializer_list<Ecs::Matcher> matchers);
    static Ecs::Matcher AnyOf(std::initializer_list<int> indices);
    static Ecs::Matcher AnyOf(std::initializer_list<Ecs::Matcher> matchers);
};

} // namespace Gameplay::Game::ECS
