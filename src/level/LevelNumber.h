#pragma once

namespace Gameplay::Game {

/// The id under which a level scene binds its one-based level number:
///
///     container.Bind<int>().WithId(LevelNumberId::Value).FromInstance(level);
///     const int* level = container.TryResolve<int>(LevelNumberId::Value);
///
/// or `Di::Id<int, LevelNumberId>` in a Deps list.
struct LevelNumberId {
    static constexpr const char* Value = "level";
};

} // namespace Gameplay::Game
