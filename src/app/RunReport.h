#pragma once

#include "di/SignalBus.h"

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Di {
class DiContainer;
}
namespace Engine {
class Scene;
}

namespace App {

class Game;

/// What a run came to, for --report:
///
///     {"scene": "Game", "level": 3, "outcome": "win", "time": 12.5, "frames": 811,
///      "deaths": 0, "achievements": ["AchievementDontJump"]}
///
/// The outcome ("win", "death" or "none"), time (the stopwatch, seconds), level and
/// scene are those of the first win or death by a hazard (a restart is neither); without
/// one, the scene and level at exit. "deaths" counts deaths by a hazard over the run;
/// "achievements" the ids whose progress first reached 100 during the run. A headless run
/// ends 60 frames after that first end.
class RunReport {
public:
    static constexpr int FramesAfterEnd = 60;

    /// Watches `game` from now on (the scene already open included).
    explicit RunReport(Game& game);

    /// The summary as JSON text.
    std::string Text() const;
    /// Writes Text() to `path`; false (with a message on stderr) when it cannot.
    bool Write(const std::filesystem::path& path) const;

    const std::string& Outcome() const { return _outcome; }
    int Deaths() const { return _deaths; }

private:
    void Watch(Engine::Scene& scene, Di::DiContainer& container);
    void EndOnce(const char* outcome, float time);
    std::map<std::string, double> Progress() const;

    Game& _game;
    Di::DiContainer* _container = nullptr; ///< the current scene's
    std::string _scene;
    std::optional<std::int32_t> _level;
    std::string _outcome = "none";
    float _time = 0;
    int _deaths = 0;
    std::optional<std::uint64_t> _endFrame;
    std::string _endScene;
    std::optional<std::int32_t> _endLevel;
    std::map<std::string, double> _startProgress; ///< by SocialIdType name
};

} // namespace App
