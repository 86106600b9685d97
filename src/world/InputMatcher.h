#pragma once

#include "ecs/Matcher.h"

#include <initializer_list>

namespace Gameplay::Game::ECS {

/// The combinators of the input context's matchers (it has no components to match singly).
class InputMatcher {
public:
    static Ecs::Matcher AllOf(std::initializer_list<int> indices) { return Ecs::Matcher::AllOf(indices); }
    static Ecs::Matcher AllOf(std::initializer_list<Ecs::Matcher> matchers) {
        return Ecs::Matcher::AllOf(matchers);
    }
    static Ecs::Matcher AnyOf(std::initializer_list<int> indices) { return Ecs::Matcher::AnyOf(indices); }
    static Ecs::Matcher AnyOf(std::initializer_list<Ecs::Matcher> matchers) {
        return Ecs::Matcher::AnyOf(matchers);
    }
};

} // namespace Gameplay::Game::ECS
