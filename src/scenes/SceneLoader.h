#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "scenes/Level.h"
#include "tween/Sequence.h"

#include <cstdint>
#include <memory>

namespace Di {
class ISceneManager;
class SceneLoadOperation;
} // namespace Di
namespace Tween {
class Manager;
}
namespace Gameplay::Game {
struct LevelsConfig;
}

namespace Gameplay::Game::View {
class TarakansOnStart;
}

namespace Gameplay::Common {

/// Every scene change after the first scene goes through here. The next scene is read
/// in the background and held at 0.9; once it is held the swarm runs across the screen
/// (2 s) and 0.7 s later the new scene is let in, while the swarm covers the switch.
/// `index` reaches the new scene's container as its level number (bound under
/// Game::LevelNumberId); only the game scene reads it.
///
/// A request made while a load is under way is dropped, not queued (a double tap). A
/// game scene asked for with a level number outside the level list is refused with an
/// error in the log and the menu is opened instead, so a stale number can never reach
/// a half-built level. A load that fails (an unreadable scene file) ends the transition
/// and lets the next request through.
///
/// Lives on the project-wide object, so it and its routine outlive the scenes it changes.
class SceneLoader : public Engine::Component {
public:
    static constexpr float SwarmSeconds = 2.0f;
    static constexpr float CoverWaitSeconds = 0.7f;
    static constexpr float HeldProgress = 0.9f;

    void Inject(Di::DiContainer& c) override;
    /// `levels` (optional) is the level list the game scene's number is checked against.
    void Construct(Di::ISceneManager& sceneLoader, Tween::Manager& tweens, const Game::LevelsConfig* levels);

    void LoadScene(Level level, std::int32_t index);

    bool IsLoading() const { return _isLoading; }
    /// The current load has reached its hold and the transition has begun.
    bool IsLoaded() const { return _isLoaded; }

    void Awake() override;
    void OnDestroy() override;

    // Content: the swarm that covers the change (found among the object's children when unset).
    Game::View::TarakansOnStart* _tarakans = nullptr;

private:
    Engine::Routine Load(Level level, std::int32_t index);
    /// Ends a transition without a scene switch (the load failed).
    void Abandon();

    Di::ISceneManager* _sceneLoader = nullptr;
    std::shared_ptr<Di::SceneLoadOperation> _async;
    bool _isLoaded = false;
    bool _isLoading = false;
    Tween::Manager* _tweens = nullptr;
    const Game::LevelsConfig* _levels = nullptr;
    Tween::Sequence _wait;
};

} // namespace Gameplay::Common
