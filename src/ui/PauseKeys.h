#pragma once

#include "di/DiContainer.h"
#include "engine/Component.h"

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
class PauseKeys : public Engine::Component {
public:
    void Inject(Di::DiContainer& c) override;
    void Update() override;

    /// Content: the pause bar (the one on this object when unset).
    GameMenu* menu = nullptr;

private:
    Common::SceneLoader* _loader = nullptr;
    Common::SettingsPanel* _settings = nullptr; ///< its Escape closes it, not the pause
};

} // namespace Gameplay::Game::View
