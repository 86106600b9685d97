/*
 * Builds matchers for game components and attaches the table's component names to each. The table
 * macro generates one cached accessor per component, while the combinators build a new matcher on
 * every call.
 */
#include "world/GameMatcher.h"

#include "world/GameComponentsLookup.h"

namespace Gameplay::Game::ECS {

namespace {
// Takes the matcher by value, so names are set on a local copy and the caller's matcher stays as
// it was.
Ecs::Matcher Named(Ecs::Matcher matcher) {
    matcher.SetComponentNames(GameComponentsLookup::componentNames);
    return matcher;
}
} // namespace

// The variadic tail absorbs the remaining table columns, which lets one macro serve all four row
// kinds.
#define ROACH_MATCHER(kind, Name, ...)                                                                       \
    const Ecs::Matcher& GameMatcher::Name() {                                                                \
        static const Ecs::Matcher _matcher##Name = Named(Ecs::Matcher::AllOf({GameComponentsLookup::Name})); \
        return _matcher##Name;                                                                               \
    }
ROACH_GAME_COMPONENTS(ROACH_MATCHER, ROACH_MATCHER, ROACH_MATCHER, ROACH_MATCHER)
#undef ROACH_MATCHER

Ecs::Matcher GameMatcher::AllOf(std::initializer_list<int> indices) {
    return Named(Ecs::Matcher::AllOf(indices));
}
Ecs::Matcher GameMatcher::AllOf(std::initializer_list<Ecs::Matcher> matchers) {
    return Named(Ecs::Matcher::AllOf(matchers));
}
Ecs::Matcher GameMatcher::AnyOf(std::initializer_list<int> indices) {
    return Named(Ecs::Matcher::AnyOf(indices));
}
Ecs::Matcher GameMatcher::AnyOf(std::initializer_list<Ecs::Matcher> matchers) {
    return Named(Ecs::Matcher::AnyOf(matchers));
}

} // namespace Gameplay::Game::ECS
