#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"
#include "level/RoundEnd.h"

namespace Gameplay::Common {
class SceneLoader;
class SettingsPanel;
} // namespace Gameplay::Common

namespace Gameplay::Game::View {

class GameMenu;

/// The pause bar's desktop side: Escape presses its pause button (a second Escape
/// resumes), and a window that loses focus or is minimised pauses the level as that
/// button would. Coming back does not resume: the player does. Neither acts while a
/// scene change is under way, and focus loss never un-pauses a level already paused.
/// Once the run has ended (a win, a death or a restart) there is nothing left to pause:
/// Escape then leaves for the menu from the win panel once it is up, and does nothing
/// else.
class PauseKeys : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Update() override;
    void OnDestroy() override { _roundEnd.Stop(); }

    /// Content: the pause bar (the one on this object when unset).
    GameMenu* menu = nullptr;

private:
    Common::SceneLoader* _loader = nullptr;
    Common::SettingsPanel* _settings = nullptr; ///< its Escape closes it, not the pause
    RoundEnd _roundEnd;
    bool _ended = false;
};

} // namespace Gameplay::Game::View
